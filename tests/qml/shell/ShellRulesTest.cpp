// The shell's rules that need no window: the sidebar's figures and wording, the scanning screen's stages, the
// disk access screen's buttons, the icon's pixels and the continuous corner outline.
#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLocale>
#include <QPainterPath>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "shell/AppIcon.h"
#include "shell/ContinuousCorners.h"
#include "shell/FolderChooserModel.h"
#include "shell/Shell.h"

using quarrow::Shell;

namespace {

// Lightness runs from 0 for black to 1 for white. Building the QColor from a QRgb drops the alpha,
// so transparency has to be checked separately.
double lightness(QRgb pixel) { return QColor(pixel).lightnessF(); }

}  // namespace

// Qt Test runs each private slot as a test in the order declared, once per row where a slot of the
// same name ending in _data supplies rows. A failing QCOMPARE or QVERIFY returns from its slot at
// once, so anything that must be undone belongs before the checks.
class ShellRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the first test. The default locale holds for the whole process,
    // and the expected texts depend on it: a German locale, for instance, would group 1234 as
    // 1.234.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The bar and the line treat odd figures differently: the bar stays within 0 to 1, while the
    // line keeps the real percentage. With 500 GB in total and 750 GB free, the used share is (500
    // - 750) / 500 = -0.5, so the bar is empty and the line says -50%.
    void volumeCard_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<double>("bar");
        QTest::addColumn<QString>("line");
        // A total of zero must give a used share of 0 instead of a division by zero, even when
        // free space is reported.
        QTest::newRow("capacity unknown") << qint64(0) << qint64(0) << 0.0 << QStringLiteral("0% used · 0 KB total");
        QTest::newRow("free but no total") << qint64(0) << qint64(5'000) << 0.0 << QStringLiteral("0% used · 0 KB total");
        // The percentage is cut, not rounded: 0.999 reads as 99%, so a disk with space left does
        // not claim 100%. The size stays in GB at 1000 and does not move up to TB.
        QTest::newRow("0.999 used") << qint64(1'000'000'000'000) << qint64(1'000'000'000) << 0.999
                                    << QStringLiteral("99% used · 1000 GB total");
        QTest::newRow("more free than total") << qint64(500'000'000'000) << qint64(750'000'000'000) << 0.0
                                              << QStringLiteral("-50% used · 500 GB total");
        QTest::newRow("negative free") << qint64(200'000'000'000) << qint64(-100'000'000'000) << 1.0
                                       << QStringLiteral("150% used · 200 GB total");
        // Sizes are decimal and rounded to whole GB: 994,662,584,320 bytes is 994.66 GB, shown as
        // 995.
        QTest::newRow("half") << qint64(994'662'584'320) << qint64(497'331'292'160) << 0.5
                              << QStringLiteral("50% used · 995 GB total");
    }

    void volumeCard()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, free);
        QFETCH(double, bar);
        QFETCH(QString, line);
        // The fraction goes through the same two steps for every row, so the expected bar covers
        // both the division and the limiting to 0 and 1.
        QCOMPARE(Shell::usageBarFraction(Shell::usedFraction(total, free)), bar);
        QCOMPARE(Shell::usageLine(total, free), line);
    }

    void usageBarOfNotANumber()
    {
        // NaN compares false with every number, so a limit built from comparisons alone could let
        // it through; it has to end as an empty bar. Infinity is limited like any value above 1.
        QCOMPARE(Shell::usageBarFraction(std::numeric_limits<double>::quiet_NaN()), 0.0);
        QCOMPARE(Shell::usageBarFraction(std::numeric_limits<double>::infinity()), 1.0);
    }

    void sectionsInTheirOrder()
    {
        QCOMPARE(Shell::sections(), QStringList({QStringLiteral("System Data"), QStringLiteral("Dev Junk"),
                                                 QStringLiteral("Categories"), QStringLiteral("Browse"),
                                                 QStringLiteral("Treemap"), QStringLiteral("Large Files"),
                                                 QStringLiteral("Search")}));
        // A section added to the list without a symbol fails here, and the message names it.
        for (const QString& section : Shell::sections()) QVERIFY2(!Shell::sectionSymbol(section).isEmpty(), qPrintable(section));
    }

    void sectionRows_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("hasHome");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("tooltip");
        const QString runFirst = QStringLiteral("Run a scan first");
        const QString scanHome = QStringLiteral("Scan your home folder or full Mac to see this");
        // Two sections in each of three phases make six rows. The home folder counts as scanned in
        // all of them, which shows that the phase alone keeps the rows unavailable.
        for (const char* phase : {"welcome", "diskAccess", "scanning"})
            for (const char* section : {"System Data", "Browse"})
                QTest::addRow("%s, %s", phase, section) << phase << section << true << false << runFirst;
        QTest::newRow("done, home") << "done" << "System Data" << true << true << QString();
        // After a scan that did not cover the home folder, System Data and Categories stay
        // unavailable, while Dev Junk and Treemap do not need it.
        QTest::newRow("done, no home, System Data") << "done" << "System Data" << false << false << scanHome;
        QTest::newRow("done, no home, Categories") << "done" << "Categories" << false << false << scanHome;
        QTest::newRow("done, no home, Dev Junk") << "done" << "Dev Junk" << false << true << QString();
        QTest::newRow("done, no home, Treemap") << "done" << "Treemap" << false << true << QString();
    }

    void sectionRows()
    {
        QFETCH(QString, phase);
        QFETCH(QString, section);
        QFETCH(bool, hasHome);
        QFETCH(bool, available);
        QFETCH(QString, tooltip);
        QCOMPARE(Shell::rowAvailable(phase, section, hasHome), available);
        QCOMPARE(Shell::rowTooltip(phase, available), tooltip);
        // Selection depends on the phase and not on availability: with "done" and no home, System
        // Data is unavailable yet still counts as selected when it is the current section.
        QCOMPARE(Shell::rowSelected(phase, section, section), phase == u"done");
    }

    void notices()
    {
        QCOMPARE(Shell::unreadableNotice(1'234), QStringLiteral("1,234 items couldn't be read"));
        QCOMPARE(Shell::unreadableNotice(1'234'567), QStringLiteral("1,234,567 items couldn't be read"));
        // The limit is exclusive: exactly 100,000,000 bytes shows no banner and one byte more
        // does. The title rounds to one decimal, so 100,000,001 still reads 100.0 MB. Outside the
        // "done" phase even 5 GB shows nothing.
        QVERIFY(!Shell::trashBannerShown(QStringLiteral("done"), 100'000'000));
        QVERIFY(Shell::trashBannerShown(QStringLiteral("done"), 100'000'001));
        QVERIFY(!Shell::trashBannerShown(QStringLiteral("scanning"), 5'000'000'000));
        QCOMPARE(Shell::trashBannerTitle(100'000'001), QStringLiteral("100.0 MB waiting in your Trash"));
    }

    void scanStages_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<int>("step");
        QTest::newRow("reading") << "Reading files" << "Finding your space." << 1;
        QTest::newRow("organizing") << "Organizing your storage" << "Putting it all together." << 2;
        // The stage is matched exactly, case included. Text other than "Reading files", empty text
        // among it, falls to the second step, so rewording that stage where it is reported would
        // skip the first step on screen.
        QTest::newRow("any other text") << "reading files" << "Putting it all together." << 2;
        QTest::newRow("empty") << "" << "Putting it all together." << 2;
    }

    void scanStages()
    {
        QFETCH(QString, stage);
        QFETCH(QString, headline);
        QFETCH(int, step);
        QCOMPARE(Shell::scanHeadline(stage), headline);
        QCOMPARE(Shell::activeScanStep(stage), step);
    }

    void diskAccessButtons()
    {
        // Once access is granted the buttons change roles: opening the settings moves from the
        // primary button to the secondary one, and the primary one starts the scan.
        QCOMPARE(Shell::primaryAccessButton(false), QStringLiteral("Open System Settings"));
        QCOMPARE(Shell::secondaryAccessButton(false), QStringLiteral("Check access"));
        QCOMPARE(Shell::primaryAccessButton(true), QStringLiteral("Scan my disk"));
        QCOMPARE(Shell::secondaryAccessButton(true), QStringLiteral("Open System Settings"));
        // The relaunch offer needs the first argument false and the second true; changing either
        // one hides it.
        QVERIFY(Shell::relaunchShown(false, true));
        QVERIFY(!Shell::relaunchShown(true, true));
        QVERIFY(!Shell::relaunchShown(false, false));
        QCOMPARE(Shell::relaunchTitle(true), QString::fromUtf8("Relaunching…"));
        QCOMPARE(Shell::accessStatus(false), QString::fromUtf8("Disk access hasn’t been confirmed yet."));
    }

    void iconPixels_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::newRow("512") << 512;
        // 44 pixels is the 22-point sidebar icon at a density of 2, small enough to show whether
        // the drawing scales with its size.
        QTest::newRow("sidebar at 2x") << 44;
    }

    // The rounded square is transparent outside, light at the top-left and dark at the bottom-right; the ring
    // is white on its left and open on its right.
    void iconPixels()
    {
        QFETCH(int, pixels);
        const QImage icon = quarrow::AppIcon::makeImage(pixels);
        QCOMPARE(icon.size(), QSize(pixels, pixels));
        // Positions are given in the 512 design and scaled to the size drawn, with the fraction
        // cut: at 44 pixels, 100 becomes 100 * 44 / 512 = 8.59, so pixel 8, and 509 becomes 43,
        // the last pixel.
        auto at = [&](double x, double y) {
            return icon.pixel(static_cast<int>(x * pixels / 512.0), static_cast<int>(y * pixels / 512.0));
        };
        // The points at 40 and 470 lie well inside the image and must still be clear, so a square
        // filling the whole image would fail even with rounded corners.
        for (const QPointF corner : {QPointF(2, 2), QPointF(509, 2), QPointF(2, 509), QPointF(509, 509),
                                     QPointF(40, 40), QPointF(470, 470)})
            QCOMPARE(qAlpha(at(corner.x(), corner.y())), 0);
        QCOMPARE(qAlpha(at(100, 100)), 255);
        // The margin of 0.15 demands a visible gradient along the diagonal, not a mere rounding
        // difference between two pixels.
        QVERIFY(lightness(at(100, 100)) > lightness(at(420, 420)) + 0.15);
        // The ring's radius is 130 around (256, 256) in the 512 design.
        const QColor left(at(256 - 130, 256)), right(at(256 + 130, 256)), top(at(256, 256 - 130));
        QVERIFY2(left.lightnessF() > 0.97, qPrintable(left.name()));
        QVERIFY2(top.lightnessF() > 0.97, qPrintable(top.name()));
        QVERIFY2(right.lightnessF() < 0.8, qPrintable(right.name()));
    }

    void iconEngineDrawsAtDensity()
    {
        // The size asked for is in logical pixels: 22 at a ratio of 2 has to come back as 44
        // device pixels carrying that ratio.
        const QPixmap sharp = quarrow::AppIcon::image().pixmap(QSize(22, 22), 2.0);
        QCOMPARE(sharp.size(), QSize(44, 44));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        // A drawing, not an enlarged 22-pixel bitmap: it matches a fresh 44-pixel drawing exactly.
        QImage drawn = quarrow::AppIcon::makeImage(44);
        // QCOMPARE on images also compares the pixel ratio and the format, so the fresh drawing
        // takes the same ratio and the pixmap's image is converted before the two are compared.
        drawn.setDevicePixelRatio(2.0);
        QCOMPARE(sharp.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
    }

    void continuousCorners()
    {
        const QRectF rect(0, 0, 200, 100);
        const QPainterPath path = quarrow::ContinuousCorners::path(rect, 20);
        QCOMPARE(path.boundingRect(), rect);
        QVERIFY(path.contains(QPointF(100, 50)));
        QVERIFY(!path.contains(QPointF(3, 3)));
        // The curve leaves the straight edge farther from the corner than a circular corner of the same radius
        // would, which is what makes it read as smooth.
        QVERIFY(!path.contains(QPointF(18, 0.2)));
        QPainterPath circular;
        circular.addRoundedRect(rect, 20, 20);
        // At x = 18 the circular corner's edge lies at 20 - sqrt(20² - 2²) = 0.10, so a point at y
        // = 0.2 is inside it. The same point is outside the continuous corner, which tells the two
        // shapes apart.
        QVERIFY(circular.contains(QPointF(18, 0.2)));
        // By x = 40, twice the radius, the curve must have all but joined the straight edge.
        QVERIFY(path.contains(QPointF(40, 0.3)));
    }

    void capsuleAndOversizedRadius()
    {
        // A radius of half the height leaves no straight part on the short sides, yet the outline
        // must still fill its rectangle exactly and reach the middle of the left end.
        const QPainterPath capsule = quarrow::ContinuousCorners::path(QRectF(0, 0, 120, 10), 5);
        QCOMPARE(capsule.boundingRect(), QRectF(0, 0, 120, 10));
        QVERIFY(capsule.contains(QPointF(0.5, 5)));
        QVERIFY(!capsule.contains(QPointF(0.5, 0.5)));
        // A radius of 50 cannot fit in a 10 by 10 square and must not push the outline beyond it;
        // the small tolerance allows for rounding. A rectangle without width gives an empty path.
        const QPainterPath oversized = quarrow::ContinuousCorners::path(QRectF(0, 0, 10, 10), 50);
        QVERIFY(oversized.boundingRect().width() <= 10.0001);
        QVERIFY(oversized.contains(QPointF(5, 5)));
        QVERIFY(quarrow::ContinuousCorners::path(QRectF(0, 0, 0, 10), 4).isEmpty());
    }

    // The chooser opens at the home folder; its path bar shows the root, then each folder down to the one shown,
    // and each of them leads back to its folder.
    void folderChooserChain_data()
    {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("root") << QByteArray("/") << QStringList{"/"} << QStringList{"/"};
        QTest::newRow("home") << QByteArray("/home/ann") << QStringList{"/", "home", "ann"}
                              << QStringList{"/", "/home", "/home/ann"};
        QTest::newRow("trailing and doubled slashes")
            << QByteArray("/home//ann/") << QStringList{"/", "home", "ann"} << QStringList{"/", "/home", "/home/ann"};
        QTest::newRow("spaces and odd names")
            << QByteArray("/Users/a b/#1 ?") << QStringList{"/", "Users", "a b", "#1 ?"}
            << QStringList{"/", "/Users", "/Users/a b", "/Users/a b/#1 ?"};
        // The byte E9 alone is not valid UTF-8, so the names and paths shown carry the replacement
        // character U+FFFD in its place.
        QTest::newRow("not UTF-8") << QByteArray("/home/caf\xe9") << QStringList{"/", "home", "caf\uFFFD"}
                                   << QStringList{"/", "/home", "/home/caf\uFFFD"};
        // A home that is not an absolute path leaves the chooser at the root.
        QTest::newRow("not absolute") << QByteArray("home/ann") << QStringList{"/"} << QStringList{"/"};
    }

    void folderChooserChain()
    {
        QFETCH(QByteArray, home);
        QFETCH(QStringList, names);
        QFETCH(QStringList, paths);
        const QByteArray saved = qgetenv("HOME");
        qputenv("HOME", home);
        quarrow::FolderChooserModel chooser;
        chooser.showHome();
        // HOME is put back before the first check, because a failing check leaves the function and
        // would otherwise pass the changed value on to later tests.
        qputenv("HOME", saved);
        QStringList gotNames;
        for (const QVariant& entry : chooser.chain())
            gotNames << entry.toMap().value(QStringLiteral("name")).toString();
        QCOMPARE(gotNames, names);
        QCOMPARE(chooser.shownPath(), paths.constLast());
        // The walk goes from the deepest crumb to the root, because the chain ends at the folder
        // shown: going to a crumb drops those below it, and only the lower indexes stay valid.
        for (int i = int(paths.size()) - 1; i >= 0; --i) {
            chooser.goToCrumb(i);
            QCOMPARE(chooser.shownPath(), paths[i]);
        }
    }

    // Subfolders in name order whatever their case, hidden ones left out, each entered and scanned by the bytes
    // of its name.
    void folderChooserGoesByBytes()
    {
        QTemporaryDir home;
        const QByteArray root = QFile::encodeName(home.path());
        // Each name is made in turn, so "caf\xe9" has to come before the folder inside it.
        for (const QByteArray name :
             {"Documents", "music", "Pictures", ".hidden", "caf\xe9", "caf\xe9/inner", "elsewhere"})
            QVERIFY(::mkdir((root + '/' + name).constData(), 0755) == 0);
        QVERIFY(QFile((root + "/notes.txt")).open(QIODevice::WriteOnly));
        QVERIFY(::symlink((root + "/elsewhere").constData(), (root + "/linked").constData()) == 0);

        const QByteArray saved = qgetenv("HOME");
        qputenv("HOME", root);
        quarrow::FolderChooserModel chooser;
        chooser.showHome();
        qputenv("HOME", saved);
        QStringList names;
        for (int row = 0; row < chooser.count(); ++row)
            names << chooser.data(chooser.index(row), quarrow::FolderChooserModel::FileNameRole).toString();
        // Neither the hidden folder nor the plain file appears, but a link to a folder is listed
        // like a folder.
        QCOMPARE(names, (QStringList{"caf\uFFFD", "Documents", "elsewhere", "linked", "music", "Pictures"}));
        QCOMPARE(chooser.selectedIndex(), -1);
        // With nothing selected, the path to scan is the folder shown.
        QCOMPARE(chooser.scanPathBytes(), root.toStdString());

        chooser.select(0);
        QCOMPARE(chooser.scanPathBytes(), (root + "/caf\xe9").toStdString());
        chooser.enter(0);
        QCOMPARE(chooser.shown(), (root + "/caf\xe9").toStdString());
        QCOMPARE(chooser.selectedIndex(), -1);
        QCOMPARE(chooser.count(), 1);
        // The folder has one row, and selecting row 5 ends on that row: an index past the end is
        // brought back to the last one.
        chooser.select(5);
        QCOMPARE(chooser.scanPathBytes(), (root + "/caf\xe9/inner").toStdString());
        chooser.goUp();
        QCOMPARE(chooser.shown(), root.toStdString());
        QCOMPARE(chooser.selectedIndex(), -1);
    }

    // The folder shown changes under the chooser: a new file leaves the list as it stands, so the view keeps its
    // place; a new folder comes into the list.
    void folderChooserFollowsItsFolder()
    {
        QTemporaryDir home;
        const QByteArray root = QFile::encodeName(home.path());
        for (const QByteArray name : {"b", "d"})
            QVERIFY(::mkdir((root + '/' + name).constData(), 0755) == 0);
        const QByteArray saved = qgetenv("HOME");
        qputenv("HOME", root);
        quarrow::FolderChooserModel chooser;
        chooser.showHome();
        qputenv("HOME", saved);
        QCOMPARE(chooser.count(), 2);
        // The spy starts after the first listing, so only resets caused by later changes are
        // counted.
        QSignalSpy resets(&chooser, &QAbstractItemModel::modelReset);

        QVERIFY(QFile((root + "/download.part")).open(QIODevice::WriteOnly));
        // That nothing happens cannot be waited for, so the event loop runs for 200 ms to let a
        // change notice arrive. The new folder below is polled for instead, and it sorts between
        // "b" and "d".
        QTest::qWait(200);
        QCOMPARE(resets.count(), 0);
        QVERIFY(::mkdir((root + "/c").constData(), 0755) == 0);
        QTRY_COMPARE(chooser.count(), 3);
        QCOMPARE(chooser.data(chooser.index(1), quarrow::FolderChooserModel::FileNameRole).toString(), QString("c"));
    }

    // What the desktop's own chooser returns, as the bytes of a path.
    void folderChooserLocationBytes_data()
    {
        QTest::addColumn<QUrl>("location");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("UTF-8") << QUrl::fromLocalFile(QStringLiteral("/home/café")) << QByteArray("/home/caf\xc3\xa9");
        // The percent escape stands for one raw byte, which has to survive the conversion although
        // it is not UTF-8. A URL that is not a local file gives an empty path.
        QTest::newRow("not UTF-8") << QUrl(QStringLiteral("file:///home/caf%E9")) << QByteArray("/home/caf\xe9");
        QTest::newRow("spaces and signs")
            << QUrl::fromLocalFile(QStringLiteral("/a b/#1 ?%")) << QByteArray("/a b/#1 ?%");
        QTest::newRow("not a file") << QUrl(QStringLiteral("https://example.com/x")) << QByteArray();
        QTest::newRow("nothing") << QUrl() << QByteArray();
    }

    void folderChooserLocationBytes()
    {
        QFETCH(QUrl, location);
        QFETCH(QByteArray, path);
        QCOMPARE(quarrow::FolderChooserModel::localPathBytes(location), path.toStdString());
    }

    // The shortcut texts the menus show, whichever way a command gives its shortcut.
    void shortcutText()
    {
        QCOMPARE(Shell::shortcutText(QStringLiteral("Ctrl+Q")), QStringLiteral("Ctrl+Q"));
        QCOMPARE(Shell::shortcutText(QVariant::fromValue(QKeySequence(QStringLiteral("Ctrl+W")))),
                 QStringLiteral("Ctrl+W"));
        // A standard key arrives as a plain integer and has to be looked up as such, not read as a
        // key code. An empty value gives empty text.
        QCOMPARE(Shell::shortcutText(int(QKeySequence::New)), QStringLiteral("Ctrl+N"));
        QCOMPARE(Shell::shortcutText(QVariant()), QString());
        QCOMPARE(Shell::shortcutText(QString()), QString());
    }

    // The URL follows HOME as it stands at the call; the test does not create the folder it names.
    void theChooserOpensAtHome()
    {
        const QByteArray saved = qgetenv("HOME");
        qputenv("HOME", "/tmp/someone");
        QCOMPARE(Shell::homeFolderUrl(), QUrl(QStringLiteral("file:///tmp/someone")));
        qputenv("HOME", saved);
    }
};

QTEST_MAIN(ShellRulesTest)

#include "ShellRulesTest.moc"
