// The plain words of every screen: byte counts, paths near home, item descriptions, icons and their glyphs.
#include <QtTest>

#include "state/Formatting.h"
#include "state/SymbolTable.h"
#include "state/UI.h"

using namespace quarrow;

// Checks the helpers that turn sizes, paths, names and categories into words, icons and colours.
// Most checks are table-driven: a slot ending in `_data` declares columns and named rows, and Qt
// Test then runs the slot without that ending once per row, where QFETCH reads the columns by name
// and type. Tests that depend on the default locale, LC_NUMERIC, HOME or XDG_DATA_HOME note the
// current value, set their own, call the helper and then put the old value back, because this
// state is shared by the whole process. Expected texts are exact, so a change of wording, rounding
// or rule order in a helper needs the matching change here.
class FormattingTest : public QObject {
    Q_OBJECT

private slots:
    void fmtBytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 KB";
        // 499 / 1000 is 0.499, which rounds to 0; there is no plain byte unit for small values.
        QTest::newRow("below a kilobyte rounds") << qint64(499) << "0 KB";
        // The unit is chosen from the byte count before rounding: 999'999 is below 1'000'000, so
        // it is shown in KB, and 999.999 then rounds up to 1000.
        QTest::newRow("just under a megabyte stays in KB") << qint64(999'999) << "1000 KB";
        QTest::newRow("one megabyte") << qint64(1'000'000) << "1.0 MB";
        QTest::newRow("megabytes") << qint64(1'500'000) << "1.5 MB";
        // The same rule one unit up: 999'999'999 / 1'000'000 is 999.999999, which one decimal
        // turns into 1000.0 without moving on to GB.
        QTest::newRow("just under a gigabyte stays in MB") << qint64(999'999'999) << "1000.0 MB";
        QTest::newRow("one gigabyte") << qint64(1'000'000'000) << "1.00 GB";
        QTest::newRow("gigabytes") << qint64(2'500'000'000) << "2.50 GB";
        // The number of decimals also depends on the unrounded value. One byte short of 100 GB
        // still gets two decimals and rounds to 100.00; the next row, one byte more, gets none.
        QTest::newRow("just under 100 GB keeps two decimals") << qint64(99'999'999'999) << "100.00 GB";
        QTest::newRow("100 GB drops the decimals") << qint64(100'000'000'000) << "100 GB";
        // GB is the largest unit, so 2345.6 rounds to 2346, written without a thousands separator.
        QTest::newRow("terabytes stay in GB") << qint64(2'345'600'000'000) << "2346 GB";
    }
    void fmtBytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // The qualified name is needed: inside the class, plain `fmtBytes` finds this slot, which
        // takes no arguments, and hides the function under test.
        QCOMPARE(quarrow::fmtBytes(bytes), text);
    }

    void fmtBytesIgnoresTheLocale()
    {
        // A copy of the current default locale, kept so that the last line of the test can restore
        // it.
        const QLocale before;
        // German writes a decimal comma, so a helper that followed the default QLocale would give
        // "1,5 MB" here.
        QLocale::setDefault(QLocale(QLocale::German));
        // The C library keeps its own numeric locale beside Qt's, and printf-style formatting
        // follows that one. A null second argument only asks for its name.
        const char* oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
        // The name is copied because the next setlocale call may overwrite the buffer that the
        // returned pointer refers to.
        const std::string saved = oldNumeric ? oldNumeric : "C";
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the default locale above still applies
        QCOMPARE(quarrow::fmtBytes(1'500'000), QStringLiteral("1.5 MB"));
        std::setlocale(LC_NUMERIC, saved.c_str());
        QLocale::setDefault(before);
    }

    void abbreviateHome_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        // The root and the home folder itself are answered with a phrase; paths below home get the
        // tilde, and the remaining rows come back unchanged.
        QTest::newRow("the disk") << "/" << "your disk";
        QTest::newRow("home") << "/Users/ana" << "your home folder";
        QTest::newRow("below home") << "/Users/ana/Documents" << "~/Documents";
        QTest::newRow("deep below home") << "/Users/ana/a/b c" << "~/a/b c";
        // The match must end at a path separator. "/Users/ana2" starts with the ten characters of
        // "/Users/ana", but the next one is "2" and not "/", so a bare prefix test would wrongly
        // give "~2".
        QTest::newRow("only begins with home's characters") << "/Users/ana2" << "/Users/ana2";
        QTest::newRow("above home") << "/Users" << "/Users";
        QTest::newRow("elsewhere") << "/Applications/X.app" << "/Applications/X.app";
    }
    void abbreviateHome()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        // Home is passed in explicitly, so these rows give the same answer whatever account runs
        // the test.
        QCOMPARE(quarrow::abbreviateHome(path, QStringLiteral("/Users/ana")), text);
    }

    void abbreviateHomeReadsTheHomeFolder()
    {
        // With the second argument left out, home comes from the environment, so HOME has to be
        // changed before the call and put back after it.
        const QByteArray saved = qgetenv("HOME");
        qputenv("HOME", "/tmp/somebody");
        QCOMPARE(quarrow::abbreviateHome(QStringLiteral("/tmp/somebody/x")), QStringLiteral("~/x"));
        qputenv("HOME", saved);
    }

    void plainDescription_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDirectory");
        QTest::addColumn<qint64>("childCount");
        QTest::addColumn<QString>("sentence");

        // These three sentences are shared by several rows below. Those with a dash are decoded
        // from UTF-8, as are the sentences in the tables.
        const QString photos = QString::fromUtf8("Your photos and videos. Precious — Quarrow never suggests deleting these.");
        const QString toolCache = QStringLiteral("Cache for a command-line tool. Rebuilt automatically when needed.");
        const QString cloud = QString::fromUtf8("Synced from iCloud or a cloud drive — deleting here deletes everywhere.");
        const struct {
            const char* name;
            const char* sentence;
        } folders[] = {
            {"Library", "Hidden folder where your apps keep settings, caches and data — the heart of \"System Data\"."},
            {"Containers",
             "Private storage each app keeps for itself — Docker's virtual disk and WhatsApp media live here."},
            {"Group Containers", "Shared storage for app families (Microsoft, WhatsApp, Apple apps)."},
            {"Application Support", "Files your apps need to work — settings, add-ons, saved data."},
            {"Caches", "Temporary files apps rebuild automatically. Safe to clean."},
            {"Logs", "Diagnostic text files. Your Mac won't miss them."},
            {"Developer", "Xcode and simulator files. They rebuild themselves when needed."},
            {"node_modules", "Downloaded code packages for one project — `npm install` brings them back."},
            {"Pictures", "Your photos and videos. Precious — Quarrow never suggests deleting these."},
            {"Movies", "Your media files."},
            {"Music", "Your media files."},
            {"Documents", "Your own files — yours to manage."},
            {"Desktop", "Your own files — yours to manage."},
            {"Downloads", "Everything you've downloaded. Old installers pile up here."},
            {"Applications", "Your installed apps."},
            {".ollama", "Downloaded AI models — any of them can be re-pulled later."},
            {".docker", "Docker settings and data — manage space inside Docker Desktop."},
            {"DerivedData", "Xcode build files. Rebuilt on the next build."},
        };
        // The row's name serves both as the test's label and as the folder's name. The count of 3
        // must not show: a known name wins over the general "A folder holding 3 items."
        for (const auto& row : folders)
            QTest::newRow(row.name) << QString::fromUtf8(row.name) << true << qint64(3)
                                    << QString::fromUtf8(row.sentence);
        // These names begin with a dot, yet they get the cache sentence: the lookup by exact name
        // has to come before the rule for hidden folders, which `.config` falls through to further
        // down.
        for (const char* name : {".cache", ".npm", ".cargo", ".gradle", ".m2"})
            QTest::newRow(name) << QString::fromUtf8(name) << true << qint64(3) << toolCache;
        for (const char* name : {"CloudStorage", "Mobile Documents"})
            QTest::newRow(name) << QString::fromUtf8(name) << true << qint64(3) << cloud;

        // This name fits two rules, the exact name and the `.photoslibrary` ending. The exact name
        // must be tried first; "Old.photoslibrary" below shows what the ending alone gives.
        QTest::newRow("photo library is a photo folder first")
            << "Photos Library.photoslibrary" << true << qint64(3) << photos;
        // No path is passed in this table, and the name alone does not make a folder the Trash, so
        // the leading dot decides.
        QTest::newRow("a home folder's .Trash is no Trash here")
            << ".Trash" << true << qint64(3)
            << QString::fromUtf8("A hidden folder used by some tool — invisible in Finder by default.");
        QTest::newRow("an application") << "Xcode.app" << true << qint64(3)
                                        << "An application. Click Reveal to see it in Finder.";
        QTest::newRow("another photo library") << "Old.photoslibrary" << true << qint64(3)
                                               << "A photo library. Open it with Photos, not Finder.";
        QTest::newRow("a hidden folder") << ".config" << true << qint64(3)
                                         << QString::fromUtf8(
                                                "A hidden folder used by some tool — invisible in Finder by default.");
        // "library" does not match the known name "Library", so it falls through to the general
        // sentence with its count.
        QTest::newRow("names are case-sensitive") << "library" << true << qint64(2) << "A folder holding 2 items.";
        // One is the singular case; zero, below, takes the plural like the larger counts.
        QTest::newRow("one item") << "Stuff" << true << qint64(1) << "A folder holding 1 item.";
        QTest::newRow("no items") << "Stuff" << true << qint64(0) << "A folder holding 0 items.";
        // A grouped number such as "12,345" would fail here.
        QTest::newRow("counts are plain digits") << "Stuff" << true << qint64(12345) << "A folder holding 12345 items.";

        // For files the extension decides, whatever its letter case, with the exact name
        // "Docker.raw" tried before it. The last rows have no extension this table knows: "README"
        // has none, ".bashrc" is only a hidden name, "trailing." ends in an empty one, and psd,
        // aiff and pkg have an icon group but no sentence of their own.
        const struct {
            const char* name;
            const char* sentence;
        } files[] = {
            {"Docker.raw", "Docker's virtual disk — reclaim space inside Docker Desktop, don't delete it."},
            // Only the exact name is the Docker disk; in lower case it is an ordinary .raw image.
            {"docker.raw", "An image file."},
            {"PHOTO.JPG", "An image file."},
            {"a.jpeg", "An image file."},
            {"b.png", "An image file."},
            {"c.heic", "An image file."},
            {"d.gif", "An image file."},
            {"e.webp", "An image file."},
            {"f.tiff", "An image file."},
            {"g.raw", "An image file."},
            {"clip.mp4", "A video file."},
            {"clip.mov", "A video file."},
            {"clip.mkv", "A video file."},
            {"clip.avi", "A video file."},
            {"clip.webm", "A video file."},
            {"clip.m4v", "A video file."},
            {"song.mp3", "An audio file."},
            {"song.wav", "An audio file."},
            {"song.aac", "An audio file."},
            {"song.flac", "An audio file."},
            {"song.m4a", "An audio file."},
            {"x.zip", "A compressed archive — if you've extracted it already, it may be expendable."},
            {"x.tar", "A compressed archive — if you've extracted it already, it may be expendable."},
            {"x.tar.gz", "A compressed archive — if you've extracted it already, it may be expendable."},
            {"x.7z", "A compressed archive — if you've extracted it already, it may be expendable."},
            {"x.rar", "A compressed archive — if you've extracted it already, it may be expendable."},
            {"Setup.dmg", "A disk image — usually an installer you can delete after installing."},
            {"os.iso", "A disk image — usually an installer you can delete after installing."},
            {"m.safetensors", "An AI model file — big, but re-downloadable."},
            {"m.gguf", "An AI model file — big, but re-downloadable."},
            {"m.ckpt", "An AI model file — big, but re-downloadable."},
            {"m.pt", "An AI model file — big, but re-downloadable."},
            {"m.onnx", "An AI model file — big, but re-downloadable."},
            {"m.bin", "An AI model file — big, but re-downloadable."},
            {"r.pdf", "A document."},
            {"r.doc", "A document."},
            {"r.docx", "A document."},
            {"r.pages", "A document."},
            {"r.txt", "A document."},
            {"r.md", "A document."},
            {"icon-group only.psd", "A file."},
            {"sound.aiff", "A file."},
            {"Setup.PKG", "A file."},
            {"README", "A file."},
            {".bashrc", "A file."},
            {"trailing.", "A file."},
        };
        for (const auto& row : files)
            QTest::newRow(row.name) << QString::fromUtf8(row.name) << false << qint64(0)
                                    << QString::fromUtf8(row.sentence);
        // The table of known folder names applies to directories only, so a file called "Library"
        // stays a plain file.
        QTest::newRow("a file named like a folder") << "Library" << false << qint64(0) << "A file.";
    }
    void plainDescription()
    {
        QFETCH(QString, name);
        QFETCH(bool, isDirectory);
        QFETCH(qint64, childCount);
        QFETCH(QString, sentence);
        QCOMPARE(quarrow::plainDescription(name, isDirectory, childCount), sentence);
    }

    // The Trash is told by its path: the desktop's Trash folder, wherever XDG_DATA_HOME puts it.
    void plainDescriptionOfTheTrashFolder_data()
    {
        // A default-constructed QByteArray is null and stands for an unset variable, which is
        // different from one set to an empty value.
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isTrash");
        // With the variable unset the data folder is `.local/share` below HOME, which the test
        // sets to /Users/ana, and the Trash is `Trash/files` inside it.
        QTest::newRow("the default Trash") << QByteArray() << "/Users/ana/.local/share/Trash/files" << true;
        QTest::newRow("a folder of that name elsewhere") << QByteArray() << "/Users/ana/files" << false;
        // Only the `files` folder counts as the Trash; its parent gets the sentence its name would
        // give.
        QTest::newRow("the folder above it") << QByteArray() << "/Users/ana/.local/share/Trash" << false;
        QTest::newRow("the Trash of XDG_DATA_HOME") << QByteArray("/data/ana") << "/data/ana/Trash/files" << true;
        // Once XDG_DATA_HOME names another place, the default location is an ordinary folder
        // again.
        QTest::newRow("the default, with XDG_DATA_HOME set")
            << QByteArray("/data/ana") << "/Users/ana/.local/share/Trash/files" << false;
        // The XDG base directory specification calls relative values invalid, so "data" must
        // behave as if the variable were unset.
        QTest::newRow("a relative XDG_DATA_HOME is ignored")
            << QByteArray("data") << "/Users/ana/.local/share/Trash/files" << true;
    }
    void plainDescriptionOfTheTrashFolder()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, path);
        QFETCH(bool, isTrash);
        const QByteArray savedHome = qgetenv("HOME");
        // qgetenv returns a null array for a variable that does not exist, which lets the
        // restoring code below choose between unsetting it and setting it.
        const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", "/Users/ana");
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        const QString trash = QString::fromUtf8("Already deleted — empty the Trash in Finder to actually free this space.");
        // The last path component, for example "files" for ".../Trash/files", so name and path
        // describe the same folder.
        const QString name = path.section(u'/', -1);
        // Both descriptions are made while the changed environment is in place and compared only
        // after it is restored. A failing QCOMPARE returns from the slot at once, so comparing
        // earlier would leave the changed variables to the tests that follow.
        const QString described = quarrow::plainDescription(name, true, 3, path);
        const QString byName = quarrow::plainDescription(name, true, 3);
        qputenv("HOME", savedHome);
        if (savedDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome);
        QCOMPARE(described == trash, isTrash);
        // A folder that is not the Trash must read exactly as it does without a path, so passing a
        // path changes nothing else.
        QCOMPARE(described, isTrash ? trash : byName);
        QVERIFY(byName != trash);
    }

    void fileIcon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDirectory");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QColor>("color");

        QTest::newRow("a folder") << "Stuff" << true << "folder.fill" << QColor(10, 132, 255);
        // The directory flag is looked at before the extension; otherwise this folder would get
        // the music icon.
        QTest::newRow("a folder named like a song") << "Song.mp3" << true << "folder.fill" << QColor(10, 132, 255);
        // These groups are wider than those of the sentences: psd, for instance, has the photo
        // icon here while plainDescription calls such a file just "A file."
        const struct {
            std::initializer_list<const char*> extensions;
            const char* symbol;
            QColor color;
        } groups[] = {
            {{"jpg", "jpeg", "png", "heic", "gif", "webp", "tiff", "raw", "psd"}, "photo.fill", QColor(175, 82, 222)},
            {{"mp4", "mov", "mkv", "avi", "webm", "m4v"}, "film.fill", QColor(255, 55, 95)},
            {{"mp3", "wav", "aac", "flac", "m4a", "aiff"}, "music.note", QColor(255, 45, 85)},
            {{"zip", "tar", "gz", "7z", "rar", "xz"}, "archivebox.fill", QColor(162, 132, 94)},
            {{"dmg", "iso", "img"}, "opticaldiscdrive.fill", QColor(142, 142, 147)},
            {{"safetensors", "gguf", "ckpt", "pt", "onnx", "mlmodel", "bin"}, "cpu.fill", QColor(94, 92, 230)},
            {{"pdf", "doc", "docx", "pages", "txt", "md"}, "doc.text.fill", QColor(50, 173, 230)},
            {{"app", "pkg", "ipa"}, "app.gift.fill", QColor(52, 199, 89)},
        };
        // Each extension becomes its own row, so "7z" is tested as "file.7z" and a failure names
        // the extension at fault.
        for (const auto& group : groups)
            for (const char* extension : group.extensions)
                QTest::newRow(extension) << QStringLiteral("file.") + QString::fromUtf8(extension) << false
                                         << group.symbol << group.color;
        QTest::newRow("extensions are lower-cased") << "Setup.PKG" << false << "app.gift.fill" << QColor(52, 199, 89);
        QTest::newRow("no extension") << "Makefile" << false << "doc.fill" << QColor(152, 152, 157);
        // The leading dot makes the name hidden and does not start an extension, so ".zip" is not
        // shown as an archive.
        QTest::newRow("hidden file") << ".zip" << false << "doc.fill" << QColor(152, 152, 157);
        QTest::newRow("unknown extension") << "a.xyz" << false << "doc.fill" << QColor(152, 152, 157);
    }
    void fileIcon()
    {
        QFETCH(QString, name);
        QFETCH(bool, isDirectory);
        QFETCH(QString, symbol);
        QFETCH(QColor, color);
        const FileIcon icon = quarrow::fileIcon(name, isDirectory);
        QCOMPARE(icon.symbol, symbol);
        QCOMPARE(icon.color, color);
    }

    void categoryColoursAndBlurbs()
    {
        const struct {
            Category category;
            QColor color;
            const char* blurb;
        } rows[] = {
            {Category::photosVideos, QColor(175, 82, 222), "Your memories. We never suggest deleting these."},
            {Category::music, QColor(255, 45, 85), "Local music and audio files."},
            {Category::documents, QColor(50, 173, 230), "Your files and folders — yours to manage."},
            {Category::apps, QColor(0, 122, 255), "Applications installed in your user folder."},
            {Category::downloads, QColor(52, 199, 89), "Old downloads you probably forgot about."},
            {Category::mail, QColor(88, 86, 214), "Local mail and message archives."},
            {Category::devJunk, QColor(255, 159, 10), "Rebuildable caches and build files from coding tools."},
            {Category::systemData, QColor(142, 142, 147), "The mystery number, opened up in the System Data tab."},
            {Category::cloud, QColor(90, 200, 250),
             "Synced from iCloud and cloud drives — deleting removes it everywhere."},
            {Category::trash, QColor(152, 152, 157), "Already in the Trash. Empty it from Finder when ready."},
            {Category::other, QColor(199, 199, 204), "Everything that fits nowhere else."},
        };
        // A category added to the enumeration's list without a row here fails at this line, before
        // the loop could pass without having looked at it.
        QCOMPARE(std::size(rows), allCategories.size());
        for (const auto& row : rows) {
            // The length is passed along with the pointer, so the conversion does not rely on a
            // terminating zero after the name.
            const QString name = QString::fromUtf8(rawValue(row.category).data(), qsizetype(rawValue(row.category).size()));
            QCOMPARE(UI::color(row.category), row.color);
            QCOMPARE(UI::blurb(row.category), QString::fromUtf8(row.blurb));
            // The lookups by text name must agree with those by enumeration value, row for row.
            QCOMPARE(UI::categoryColor(name), row.color);
            QCOMPARE(UI::categoryBlurb(name), QString::fromUtf8(row.blurb));
        }
        // An unknown name gives an invalid colour and an empty text rather than those of `other`,
        // so a caller can tell that nothing matched.
        QVERIFY(!UI::categoryColor(QStringLiteral("Photos")).isValid());
        QVERIFY(UI::categoryBlurb(QStringLiteral("Photos")).isEmpty());
    }

    // A symbol without a glyph draws nothing at all, so every symbol an icon can name must be in the table.
    void everyIconSymbolHasAGlyph()
    {
        // One sample for each icon group plus "a" for the fallback; the folder symbol is checked
        // after the loop. A new symbol in fileIcon needs a sample here, or a missing glyph would
        // go unnoticed.
        for (const char* name : {"a", "a.jpg", "a.mov", "a.mp3", "a.zip", "a.iso", "a.bin", "a.pdf", "a.pkg"}) {
            const QString symbol = quarrow::fileIcon(QString::fromUtf8(name), false).symbol;
            QVERIFY2(!SymbolTable::ligature(symbol).isEmpty(), qPrintable(symbol));
        }
        QVERIFY(!SymbolTable::ligature(quarrow::fileIcon(QStringLiteral("x"), true).symbol).isEmpty());
        // An unknown symbol must give an empty ligature, or the checks for a non-empty one above
        // would prove nothing.
        QVERIFY(SymbolTable::ligature(QStringLiteral("no.such.symbol")).isEmpty());
    }
};

// No GUI application is needed: QColor is a plain value type, and the glyphs are only looked up,
// not drawn.
QTEST_GUILESS_MAIN(FormattingTest)
#include "FormattingTest.moc"
