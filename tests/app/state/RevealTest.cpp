// Revealing an item: the file manager is asked to select it by a file URL built from the path's bytes, and
// where no file manager answers, or it refuses, the folder that holds the item opens instead. Runs on a
// private session bus with a stand-in file manager; opened folders are caught by a URL handler of the test's.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDesktopServices>
#include <QtTest>

#include <string>

#include "state/Reveal.h"

using namespace quarrow;

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");

// Inheriting QDBusContext lets a slot answer the call it is handling with an error. The class info
// sets the interface name under which the slots are exported; without it Qt would derive one from
// the class name, and calls to org.freedesktop.FileManager1 would not match.
class FakeFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    QStringList shown;
    bool refuse = false;

  public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        // An error reply takes the place of the normal empty one, and the early return leaves
        // shown untouched.
        if (refuse) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show that"));
            return;
        }
        shown += uris;
    }
};

// Stands for the desktop's opener of folders.
class FolderOpener : public QObject {
    Q_OBJECT

  public:
    // Kept in encoded form, so that an escape such as %E9 is compared as it stands and not after
    // decoding.
    QList<QByteArray> opened;

  public slots:
    void open(const QUrl& url) { opened.append(url.toEncoded()); }
};

} // namespace

class RevealTest : public QObject {
    Q_OBJECT

    FakeFileManager fileManager_;
    FolderOpener opener_;
    bool bus_ = false;

    // The stand-in speaks from a connection of its own, as a file manager would from its own process.
    static QDBusConnection fileManagerBus()
    {
        // Asking again for a connection name already in use returns that same connection, so
        // cleanup() withdraws exactly what startFileManager() registered.
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("filemanager"));
    }

    void startFileManager(bool refuse)
    {
        fileManager_.refuse = refuse;
        QDBusConnection bus = fileManagerBus();
        QVERIFY(bus.registerService(kService));
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager_,
                                   QDBusConnection::ExportAllSlots));
    }

  private slots:
    void initTestCase()
    {
        bus_ = QDBusConnection::sessionBus().isConnected();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener_, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        // Qt Test uses one object for all test functions, so what an earlier test recorded has to
        // be dropped here.
        fileManager_.shown.clear();
        opener_.opened.clear();
    }

    void cleanup()
    {
        // cleanup() runs after skipped tests too, and without a bus nothing was registered.
        if (!bus_) return;
        QDBusConnection bus = fileManagerBus();
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        bus.unregisterService(kService);
    }

    void fileUrls_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("url");
        QTest::newRow("plain") << QByteArray("/home/u/a-b_c.d~") << QByteArray("file:///home/u/a-b_c.d~");
        QTest::newRow("the root") << QByteArray("/") << QByteArray("file:///");
        // The single byte E9 is not valid UTF-8. Decoding it to a QString first would put a
        // replacement character in its place, and the URL would name another file.
        QTest::newRow("not UTF-8") << QByteArray("/h/caf\xe9.txt") << QByteArray("file:///h/caf%E9.txt");
        QTest::newRow("UTF-8") << QByteArray("/h/\xc3\xbc") << QByteArray("file:///h/%C3%BC");
        // Left bare, # would start a fragment, ? a query and % an escape, so they become %23, %3F
        // and %25.
        QTest::newRow("characters a URL reads")
            << QByteArray("/h/a b#c?d%e;f") << QByteArray("file:///h/a%20b%23c%3Fd%25e%3Bf");
        QTest::newRow("a line break") << QByteArray("/h/a\nb") << QByteArray("file:///h/a%0Ab");
    }
    void fileUrls()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, url);
        QCOMPARE(Reveal::fileUrl(path.toStdString()), url);
    }

    void theFileManagerSelectsTheItem()
    {
        if (!bus_) QSKIP("no session bus");
        startFileManager(false);
        Reveal::reveal("/h/caf\xe9 #1.txt");
        QTRY_COMPARE(fileManager_.shown, QStringList{QStringLiteral("file:///h/caf%E9%20%231.txt")});
        // Gives a folder opened by mistake time to arrive; compared at once, the list could be
        // empty merely because it is early.
        QTest::qWait(50);
        QCOMPARE(opener_.opened, QList<QByteArray>());
    }

    void aFileManagerThatRefusesOpensTheFolder()
    {
        if (!bus_) QSKIP("no session bus");
        startFileManager(true);
        Reveal::reveal("/h/sub\xe9/report.pdf");
        QTRY_COMPARE(opener_.opened, QList<QByteArray>{"file:///h/sub%E9"});
    }

    void withoutAFileManagerTheFolderOpens_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("a file") << QByteArray("/h/sub\xe9/report.pdf") << QByteArray("file:///h/sub%E9");
        QTest::newRow("in the root") << QByteArray("/etc") << QByteArray("file:///");
    }
    void withoutAFileManagerTheFolderOpens()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, folder);
        if (bus_) QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value());
        Reveal::reveal(path.toStdString());
        QTRY_COMPARE(opener_.opened, QList<QByteArray>{folder});
    }

    void testsReplaceWhatRevealDoes()
    {
        std::string received;
        // The handler captures a local by reference, so it has to be taken out again before this
        // function returns.
        const Reveal::Handler before = Reveal::setHandler([&](const std::string& path) { received = path; });
        QVERIFY(!before);
        Reveal::reveal("/h/caf\xe9");
        QCOMPARE(received, std::string("/h/caf\xe9"));
        // setHandler() returns the handler it replaces: none the first time, the lambda above this
        // time.
        QVERIFY(Reveal::setHandler({}));
        QTest::qWait(50);
        QCOMPARE(opener_.opened, QList<QByteArray>());
    }
};

QTEST_MAIN(RevealTest)

#include "RevealTest.moc"
