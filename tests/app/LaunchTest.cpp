// A launch writes nothing into the user's home folder: the application, given an empty home folder of its own,
// draws its window for a moment and is ended, and the folder is still empty. Under a display server (Xvfb) the
// window draws with OpenGL, whose shader cache would go to ~/.cache.
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

class LaunchTest : public QObject {
    Q_OBJECT

  private slots:
    void aLaunchWritesNothingIntoTheHomeFolder()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            environment.remove(QString::fromLatin1(name));
        QProcess application;
        application.setProcessEnvironment(environment);
        application.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        application.start(QStringLiteral(QUARROW_APPLICATION), {});
        QVERIFY2(application.waitForStarted(), qPrintable(application.errorString()));
        // Long enough to load the window and draw it a few times; nothing is written later than that.
        QTest::qWait(2500);
        QCOMPARE(application.state(), QProcess::Running);
        application.terminate();
        QVERIFY(application.waitForFinished(5000));

        QStringList written;
        QDirIterator entries(home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            written << entries.next().mid(home.path().size());
        QCOMPARE(written, QStringList());
    }
};

QTEST_GUILESS_MAIN(LaunchTest)

#include "LaunchTest.moc"
