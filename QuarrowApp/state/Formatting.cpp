/*
 * Turns sizes, counts, names and paths into text for display, and names into icons. Descriptions
 * and icons come from constant tables searched from the top, where the first matching row wins and
 * a general answer follows when none does. Folders are matched by whole name and then by suffix or
 * leading dot, files by lower-cased extension. Paths are shortened on their UTF-8 bytes and turned
 * back into text at the end.
 */
#include "state/Formatting.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/HomeFolder.h"
#include "platform/Paths.h"
#include "platform/Trash.h"

namespace quarrow {

namespace {

// Lower-cased for the lookup only; names themselves are compared exactly.
QString lowerExtension(const QString& name)
{
    // Kept in a local because the extension is a view that may point into these bytes, which must
    // live until it is copied below.
    const QByteArray bytes = name.toUtf8();
    const std::string_view extension = platform::pathExtension(std::string_view(bytes.constData(), bytes.size()));
    return QString::fromUtf8(extension.data(), qsizetype(extension.size())).toLower();
}

// Compares whole strings with case, so extension tables must be written in lower case to match
// what lowerExtension returns.
bool isOneOf(const QString& value, std::initializer_list<const char16_t*> choices)
{
    for (const char16_t* choice : choices)
        if (value == QStringView(choice)) return true;
    return false;
}

// Goes from the most specific test to the least: Trash path, exact name, suffix, leading dot, item
// count. The Trash test needs the identical path string, so folders inside the Trash are described
// by name, and an empty path skips the test.
QString folderDescription(const QString& name, qint64 childCount, const QString& path)
{
    // The Trash is a folder deeper in the home folder, told apart by its path rather than its name.
    if (!path.isEmpty() && path == QString::fromStdString(platform::trashFolder(platform::homeFolder())))
        return QString::fromUtf8("Already deleted — empty the Trash in Finder to actually free this space.");

    struct Row {
        // The strings behind this list live as long as the static table because Row is a plain
        // aggregate. A constructor that copied the list would leave it dangling.
        std::initializer_list<const char16_t*> names;
        const char* sentence;
    };
    // Exact names first; the first row that matches wins.
    static const std::array<Row, 18> exact = {{
        {{u"Library"},
         "Hidden folder where your apps keep settings, caches and data — the heart of \"System Data\"."},
        {{u"Containers"},
         "Private storage each app keeps for itself — Docker's virtual disk and WhatsApp media live here."},
        {{u"Group Containers"}, "Shared storage for app families (Microsoft, WhatsApp, Apple apps)."},
        {{u"Application Support"}, "Files your apps need to work — settings, add-ons, saved data."},
        {{u"Caches"}, "Temporary files apps rebuild automatically. Safe to clean."},
        {{u"Logs"}, "Diagnostic text files. Your Mac won't miss them."},
        {{u"Developer"}, "Xcode and simulator files. They rebuild themselves when needed."},
        {{u"node_modules"}, "Downloaded code packages for one project — `npm install` brings them back."},
        {{u"Pictures", u"Photos Library.photoslibrary"},
         "Your photos and videos. Precious — Quarrow never suggests deleting these."},
        {{u"Movies", u"Music"}, "Your media files."},
        {{u"Documents", u"Desktop"}, "Your own files — yours to manage."},
        {{u"Downloads"}, "Everything you've downloaded. Old installers pile up here."},
        {{u"Applications"}, "Your installed apps."},
        {{u".cache", u".npm", u".cargo", u".gradle", u".m2"},
         "Cache for a command-line tool. Rebuilt automatically when needed."},
        {{u".ollama"}, "Downloaded AI models — any of them can be re-pulled later."},
        {{u".docker"}, "Docker settings and data — manage space inside Docker Desktop."},
        {{u"DerivedData"}, "Xcode build files. Rebuilt on the next build."},
        {{u"CloudStorage", u"Mobile Documents"},
         "Synced from iCloud or a cloud drive — deleting here deletes everywhere."},
    }};
    // Must run before the broader tests below: "Photos Library.photoslibrary" would otherwise get
    // the general photo library sentence, and ".cache" the one for hidden folders. Case counts, so
    // "caches" falls through to the item count.
    for (const Row& row : exact)
        if (isOneOf(name, row.names)) return QString::fromUtf8(row.sentence);

    if (name.endsWith(u".app")) return QStringLiteral("An application. Click Reveal to see it in Finder.");
    if (name.endsWith(u".photoslibrary")) return QStringLiteral("A photo library. Open it with Photos, not Finder.");
    // Comes after the suffix tests, so a folder named ".x.app" is still described as an
    // application.
    if (name.startsWith(u'.'))
        return QString::fromUtf8("A hidden folder used by some tool — invisible in Finder by default.");
    // 0 gives "0 items", 1 gives "1 item". The digits are not grouped, unlike those of
    // groupedCount.
    return QStringLiteral("A folder holding %1 item%2.").arg(childCount).arg(childCount == 1 ? QLatin1StringView() : QLatin1StringView("s"));
}

QString fileDescription(const QString& name)
{
    // Has to precede the table, whose "raw" entry would call this file an image.
    if (name == u"Docker.raw")
        return QString::fromUtf8("Docker's virtual disk — reclaim space inside Docker Desktop, don't delete it.");

    struct Row {
        std::initializer_list<const char16_t*> extensions;
        const char* sentence;
    };
    static const std::array<Row, 7> rows = {{
        {{u"jpg", u"jpeg", u"png", u"heic", u"gif", u"webp", u"tiff", u"raw"}, "An image file."},
        {{u"mp4", u"mov", u"mkv", u"avi", u"webm", u"m4v"}, "A video file."},
        {{u"mp3", u"wav", u"aac", u"flac", u"m4a"}, "An audio file."},
        {{u"zip", u"tar", u"gz", u"7z", u"rar"},
         "A compressed archive — if you've extracted it already, it may be expendable."},
        {{u"dmg", u"iso"}, "A disk image — usually an installer you can delete after installing."},
        {{u"safetensors", u"gguf", u"ckpt", u"pt", u"onnx", u"bin"}, "An AI model file — big, but re-downloadable."},
        {{u"pdf", u"doc", u"docx", u"pages", u"txt", u"md"}, "A document."},
    }};
    const QString extension = lowerExtension(name);
    for (const Row& row : rows)
        if (isOneOf(extension, row.extensions)) return QString::fromUtf8(row.sentence);
    return QStringLiteral("A file.");
}

}  // namespace

// The length is passed along because a string_view need not end in a null byte.
QString displayText(std::string_view raw) { return QString::fromUtf8(raw.data(), qsizetype(raw.size())); }

// The unit is chosen before rounding, so a value just under a limit keeps the smaller unit:
// 999,999,999 bytes gives "1000.0 MB", while 1,500,000,000 gives "1.50 GB". Small sizes round to
// whole KB, so 400 bytes gives "0 KB". A negative size fails each test and comes out in KB.
QString fmtBytes(std::int64_t bytes)
{
    // QString::asprintf formats in the C locale whatever the user's locale is.
    const double b = static_cast<double>(bytes);
    const double g = b / 1'000'000'000.0;
    if (g >= 100) return QString::asprintf("%.0f GB", g);
    if (g >= 1) return QString::asprintf("%.2f GB", g);
    const double m = b / 1'000'000.0;
    if (m >= 1) return QString::asprintf("%.1f MB", m);
    return QString::asprintf("%.0f KB", b / 1'000.0);
}

QString abbreviateHome(const QString& path, const QString& home)
{
    // The two whole-path answers come first and compare exactly; the home folder itself never
    // reaches the "~/" form.
    if (path == u"/") return QStringLiteral("your disk");
    if (path == home) return QStringLiteral("your home folder");
    const std::string homeBytes = home.toStdString();
    // With a home folder that fails this check, paths below it are left unshortened.
    if (!platform::isUsableHomeFolder(homeBytes)) return path;
    // Must outlive the view that pathBelow returns, hence a named local. With home "/home/me",
    // "/home/me/Music" becomes "~/Music".
    const std::string pathBytes = path.toStdString();
    if (const std::optional<std::string_view> below = platform::pathBelow(pathBytes, homeBytes))
        return QStringLiteral("~/") + QString::fromStdString(std::string(*below));
    return path;
}

QString abbreviateHome(const QString& path)
{
    return abbreviateHome(path, QString::fromStdString(platform::homeFolder()));
}

// For files, childCount and path have no effect.
QString plainDescription(const QString& name, bool isDirectory, qint64 childCount, const QString& path)
{
    return isDirectory ? folderDescription(name, childCount, path) : fileDescription(name);
}

// Directories are settled before the name is looked at, so an application that is a folder gets
// the folder icon; the "app" entry below serves plain files.
FileIcon fileIcon(const QString& name, bool isDirectory)
{
    if (isDirectory) return {QStringLiteral("folder.fill"), QColor(10, 132, 255)};

    struct Row {
        std::initializer_list<const char16_t*> extensions;
        const char16_t* symbol;
        QColor color;
    };
    // Wider than the table in fileDescription: "psd", "aiff", "xz", "img" and "mlmodel" have an
    // icon here but are described there as "A file." A new extension has to be added to both
    // tables to get both.
    static const std::array<Row, 8> rows = {{
        {{u"jpg", u"jpeg", u"png", u"heic", u"gif", u"webp", u"tiff", u"raw", u"psd"}, u"photo.fill",
         QColor(175, 82, 222)},
        {{u"mp4", u"mov", u"mkv", u"avi", u"webm", u"m4v"}, u"film.fill", QColor(255, 55, 95)},
        {{u"mp3", u"wav", u"aac", u"flac", u"m4a", u"aiff"}, u"music.note", QColor(255, 45, 85)},
        {{u"zip", u"tar", u"gz", u"7z", u"rar", u"xz"}, u"archivebox.fill", QColor(162, 132, 94)},
        {{u"dmg", u"iso", u"img"}, u"opticaldiscdrive.fill", QColor(142, 142, 147)},
        {{u"safetensors", u"gguf", u"ckpt", u"pt", u"onnx", u"mlmodel", u"bin"}, u"cpu.fill", QColor(94, 92, 230)},
        {{u"pdf", u"doc", u"docx", u"pages", u"txt", u"md"}, u"doc.text.fill", QColor(50, 173, 230)},
        {{u"app", u"pkg", u"ipa"}, u"app.gift.fill", QColor(52, 199, 89)},
    }};
    const QString extension = lowerExtension(name);
    for (const Row& row : rows)
        if (isOneOf(extension, row.extensions)) return {QString::fromUtf16(row.symbol), row.color};
    return {QStringLiteral("doc.fill"), QColor(152, 152, 157)};
}

QString groupedCount(qint64 count)
{
    // A copy of the default locale, so the changed option stays within this call. Clearing
    // OmitGroupSeparator matters for the C locale, which sets it and would print 1234 without a
    // separator.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(count);
}

}  // namespace quarrow
