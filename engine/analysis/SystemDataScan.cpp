/*
 * Turns the scanned tree of a home folder into report rows by looking up fixed places below
 * Library, matching folder names directly below the home folder and asking a command for the
 * snapshot count. The order in build() matters: browser caches are measured first so that they can
 * be taken out of the application caches, the remainder of Library is worked out from the rows
 * before it, and the totals come last. build() and cleanExcludingNames() share one set of browser
 * folder names, so the bytes split off and the names to spare agree.
 */
#include "analysis/SystemDataScan.h"

#include <algorithm>

#include "analysis/Categorizer.h"
#include "platform/Paths.h"
#include "platform/Process.h"

namespace quarrow {

namespace {

using Row = SystemDataReport::Row;
using Safety = Row::Safety;

// Leaves bytes, detail, clean roots and review path unset for build() to fill in; a row whose
// bytes are not set there stays without a figure.
Row fixedRow(std::string_view id, std::string_view title, std::string_view explanation, Safety safety)
{
    Row row;
    row.id = id;
    row.title = title;
    row.explanation = explanation;
    row.safety = safety;
    return row;
}

// A folder that is not in the tree counts as 0, so its row still shows a figure.
std::int64_t sizeOf(const FileNode* node) { return node ? node->size() : 0; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        // The narrowed ranges below do the strict part: E0 80 80 is overlong and fails because low
        // is A0, ED A0 80 is a surrogate and fails because high is 9F.
        unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead == 0xE0)
            length = 3, low = 0xA0;
        else if (lead == 0xED)
            length = 3, high = 0x9F;
        else if (lead >= 0xE1 && lead <= 0xEF)
            length = 3;
        else if (lead == 0xF0)
            length = 4, low = 0x90;
        else if (lead == 0xF4)
            length = 4, high = 0x8F;
        else if (lead >= 0xF1 && lead <= 0xF3)
            length = 4;
        else
            return false;
        // Must come before the loop, which reads length - 1 bytes past the lead: a text ending in
        // E2 82 stops here.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char b = byte(i + k);
            if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

std::string snapshotSentence(int count)
{
    return std::to_string(count) + (count == 1 ? " snapshot" : " snapshots") + " on this Mac";
}

}  // namespace

std::optional<std::string> SystemDataReport::Row::revealPath() const
{
    if (!cleanRoots.empty()) return cleanRoots.front();
    return reviewPath;
}

std::vector<std::string> SystemDataReport::Row::cleanExcludingNames() const
{
    // Must match the id that build() gives the row. Its clean root is the whole Caches folder,
    // browser folders included, so with an empty list nothing would mark them as spared.
    if (id != "app-caches") return {};
    // The set has no defined order; the copy is sorted so that the result is the same on each
    // call.
    std::vector<std::string> names(SystemDataScan::browserCacheDirNames().begin(),
                                   SystemDataScan::browserCacheDirNames().end());
    std::sort(names.begin(), names.end());  // byte order, which is code-point order in UTF-8
    return names;
}

namespace SystemDataScan {

const std::unordered_set<std::string_view>& browserCacheDirNames()
{
    // Matched against whole names of direct children of Caches. The views point at string
    // literals, which live as long as the program.
    static const std::unordered_set<std::string_view> set{"Google",
                                                          "com.apple.Safari",
                                                          "Firefox",
                                                          "Mozilla",
                                                          "com.microsoft.edgemac",
                                                          "Arc",
                                                          "company.thebrowser.Browser",
                                                          "BraveSoftware",
                                                          "com.operasoftware.Opera"};
    return set;
}

std::optional<int> localSnapshotCount(const std::string& command, std::chrono::milliseconds timeLimit)
{
    const auto run = platform::runProcess(command, {"listlocalsnapshots", "/"}, timeLimit);
    // Absent means unknown, which is different from a count of 0.
    if (!run || run->terminationStatus != 0) return std::nullopt;
    // Output that is not valid UTF-8 is read as empty text, so the count is then 0, not absent.
    const std::string_view text = isValidUtf8(run->standardOutput) ? run->standardOutput : std::string_view();

    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without a newline ends at the end of the text: for "a\nb" the ends are 1 and
        // 3, and start then becomes 4, which stops the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Counts lines, not occurrences, so a heading without the identifier adds nothing.
        if (text.substr(start, end - start).find("com.apple.TimeMachine") != std::string_view::npos) ++count;
        start = end + 1;
    }
    return count;
}

SystemDataReport build(const FileNode& homeRoot, std::string_view homePath)
{
    // Uses the default command and time limit, and passes no Trash path, so nothing is taken off
    // the hidden tool folders.
    return build(homeRoot, homePath, [] { return localSnapshotCount(); });
}

SystemDataReport build(const FileNode& homeRoot, std::string_view homePath,
                       const std::function<std::optional<int>()>& countSnapshots, std::string_view trashPath)
{
    // May be null; every lookup through inLibrary is then null too, which gives sizes of 0 and no
    // clean roots.
    const FileNode* library = homeRoot.child("Library");
    const auto inLibrary = [&](std::string_view relative) { return library ? library->descendant(relative) : nullptr; };
    // Ends in a slash, so relative paths must not begin with one: "/Users/a" and "Logs" give
    // "/Users/a/Library/Logs".
    const std::string libraryPath = std::string(homePath) + "/Library/";
    const auto pathInLibrary = [&](std::string_view relative) { return libraryPath + std::string(relative); };
    // The clean root of a folder that may be emptied, when the folder is there.
    const auto cleanRootIfPresent = [&](const FileNode* node, std::string_view relative) {
        return node ? std::vector<std::string>{pathInLibrary(relative)} : std::vector<std::string>{};
    };

    SystemDataReport report;
    std::vector<Row>& rows = report.rows;
    // With room for all nine, no emplace_back moves the rows, so the references stay valid; the
    // number has to grow with the number of rows.
    rows.reserve(9);  // each row below is filled in through a reference taken when it is added

    const FileNode* caches = inLibrary("Caches");
    std::int64_t browserBytes = 0;
    std::vector<std::string> browserRoots;
    if (caches) {
        for (const FileNode* child : caches->children()) {
            if (!browserCacheDirNames().contains(child->name())) continue;
            browserBytes += child->size();
            browserRoots.push_back(pathInLibrary("Caches/") + std::string(child->name()));
        }
    }

    Row& appCaches = rows.emplace_back(
        fixedRow("app-caches", "Application caches", "Temporary files your apps rebuild automatically.", Safety::safe));
    // The size of Caches includes the browser folders: with 10 GB in all and 4 GB of browser
    // caches, this row shows 6 GB and the next one 4 GB.
    appCaches.bytes = caches ? caches->size() - browserBytes : 0;
    appCaches.cleanRoots = cleanRootIfPresent(caches, "Caches");

    Row& browsers = rows.emplace_back(fixedRow(
        "browser-caches", "Browser caches", "Safari, Chrome and friends rebuild these as you browse.", Safety::safe));
    browsers.bytes = browserBytes;
    browsers.cleanRoots = std::move(browserRoots);

    const FileNode* logs = inLibrary("Logs");
    Row& logsRow =
        rows.emplace_back(fixedRow("logs", "Logs", "Diagnostic text files. Your Mac won't miss them.", Safety::safe));
    logsRow.bytes = sizeOf(logs);
    logsRow.cleanRoots = cleanRootIfPresent(logs, "Logs");

    const FileNode* developer = inLibrary("Developer");
    Row& xcode = rows.emplace_back(
        fixedRow("xcode", "Xcode & simulator files",
                 "Left over from Apple's developer tools. They rebuild themselves if ever needed.", Safety::safe));
    xcode.bytes = sizeOf(developer);
    xcode.cleanRoots = cleanRootIfPresent(developer, "Developer");

    constexpr std::string_view backups = "Application Support/MobileSync/Backup";
    Row& backupsRow =
        rows.emplace_back(fixedRow("ios-backups", "iPhone & iPad backups",
                                   "Old device backups. Keep the latest, trash the rest.", Safety::review));
    backupsRow.bytes = sizeOf(inLibrary(backups));
    // Set even when the folder is absent, unlike the clean roots above.
    backupsRow.reviewPath = pathInLibrary(backups);

    const FileNode* trash = trashPath.empty() ? nullptr : homeRoot.descendant(trashPath);
    const std::vector<std::string_view> trashWay = platform::pathComponents(trashPath);
    // The top-level folder on the way to the Trash, for "a/b/c" the child "a". The path is split
    // up by front() only once the Trash was found, so an empty path does not get that far.
    const FileNode* holdsTrash = trash && trash->isDirectory() ? homeRoot.child(trashWay.front()) : nullptr;
    std::int64_t toolBytes = 0;
    std::vector<std::string_view> toolNames;
    for (const FileNode* child : homeRoot.children()) {
        if (!Categorizer::hiddenToolDirNames().contains(child->name())) continue;
        // A tool folder of 500 bytes that holds a Trash of 120 counts as 380. When holdsTrash is
        // null no child equals it, so trash is not dereferenced.
        toolBytes += child == holdsTrash ? child->size() - trash->size() : child->size();
        toolNames.push_back(child->name());
    }
    // Sorted so that the detail text does not depend on the order of the children.
    std::sort(toolNames.begin(), toolNames.end());
    std::string toolDetail;
    for (std::string_view name : toolNames) {
        if (!toolDetail.empty()) toolDetail += "  ";
        toolDetail += name;
    }
    Row& tools = rows.emplace_back(fixedRow("hidden-tools", "Hidden tool caches",
                                            "Caches and downloads from command-line tools, hidden from Finder.",
                                            Safety::review));
    tools.bytes = toolBytes;
    tools.detail = std::move(toolDetail);
    tools.reviewPath = std::string(homePath);

    Row& containers = rows.emplace_back(fixedRow(
        "containers", "App containers",
        "Private data apps keep for themselves — Docker's virtual disk and WhatsApp media live here.", Safety::review));
    // Both folders are summed here, which also keeps them out of the remainder row; the review
    // path names just the first.
    containers.bytes = sizeOf(inLibrary("Containers")) + sizeOf(inLibrary("Group Containers"));
    containers.reviewPath = pathInLibrary("Containers");

    Row& snapshots = rows.emplace_back(
        fixedRow("snapshots", "Time Machine snapshots",
                 "Hourly local backups. macOS purges them on its own when space runs low.", Safety::leaveIt));
    // Without a count the detail stays absent and the explanation remains; a count of 0 still
    // gives a sentence.
    if (const std::optional<int> count = countSnapshots()) snapshots.detail = snapshotSentence(*count);

    // Library less what the rows above already show; the hidden tool folders live outside Library.
    std::int64_t shown = -toolBytes;
    // Adding the tools row cancels the negative start. With Library at 100, its rows at 60 and
    // tools at 15, shown goes from -15 to 60 and 40 is left. The remainder row is added after this
    // loop so that it does not count itself.
    for (const Row& row : rows) shown += row.bytes.value_or(0);
    Row& rest = rows.emplace_back(
        fixedRow("library-rest", "Everything else in Library",
                 "App settings, fonts and support files your Mac needs. Quarrow leaves these alone.", Safety::leaveIt));
    // Held at 0 so that the row cannot show a negative size.
    rest.bytes = std::max<std::int64_t>(sizeOf(library) - shown, 0);

    // Runs once the remainder row is filled in, as the total includes it.
    for (const Row& row : rows) {
        report.totalBytes += row.bytes.value_or(0);
        if (row.safety == Safety::safe) report.safeBytes += row.bytes.value_or(0);
    }
    return report;
}

}  // namespace SystemDataScan
}  // namespace quarrow
