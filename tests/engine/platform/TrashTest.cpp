// The desktop's Trash as the file manager reads it: where it is, the info file each item gets, the names
// items take, and the moves that fail without leaving anything behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "SystemError.h"
#include "TempHome.h"
#include "platform/Trash.h"
#include "removal/TrashService.h"

namespace quarrow::platform {
namespace {

using testing::TempHome;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The lines of an info file, in order.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        result.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return result;
}

// Sets XDG_DATA_HOME for one scope; TempHome restores it.
void setDataHome(const std::string& value)
{
    ::setenv("XDG_DATA_HOME", value.c_str(), 1);
}

TEST(TrashFolderTest, FollowsXdgDataHomeOnlyWhenItIsAbsolute)
{
    TempHome h;
    const std::string home = h.home();
    const std::string fallback = home + "/.local/share/Trash/files";
    EXPECT_EQ(trashFolder(home), fallback);
    const std::pair<std::string, std::string> cases[] = {
        {"/srv/data", "/srv/data/Trash/files"},
        {"/srv//data/./", "/srv/data/Trash/files"},
        {home + "/.data", home + "/.data/Trash/files"},
        {"relative/data", fallback},
        {"./data", fallback},
        {"~/data", fallback},
        {"", fallback},
    };
    for (const auto& [dataHome, expected] : cases) {
        setDataHome(dataHome);
        EXPECT_EQ(trashFolder(home), expected) << "XDG_DATA_HOME='" << dataHome << "'";
    }
    setDataHome("/srv/data");
    EXPECT_EQ(trashFolderInside(home), "");
    setDataHome(home + "/.data");
    EXPECT_EQ(trashFolderInside(home), ".data/Trash/files");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(trashFolderInside(home), ".local/share/Trash/files");
}

TEST(TrashInfoTest, TheInfoFileRecordsTheRawOriginalPathAndTheLocalTime)
{
    TempHome h;
    // A space, a "%", a byte that is not UTF-8 and a line break, which must not start a line of its own.
    const std::string name = "50% off \xFF\nPath=passwd.txt";
    h.file("My Docs/" + name, 4096);
    const std::string original = h.at("My Docs/" + name);
    const std::time_t before = std::time(nullptr);
    const std::optional<std::string> location = TrashService::trash(original);
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(location, h.trash() + "/" + name);
    EXPECT_FALSE(TempHome::exists(original));

    const std::vector<std::string> info = lines(readText(h.trashInfo() + "/" + name + ".trashinfo"));
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0], "[Trash Info]");
    ASSERT_TRUE(info[1].starts_with("Path="));
    const std::string encoded = info[1].substr(5);
    EXPECT_TRUE(std::regex_match(encoded, std::regex("[A-Za-z0-9/._~%-]*"))) << encoded;
    EXPECT_NE(encoded.find("50%25%20off%20%FF%0APath%3D"), std::string::npos) << encoded;
    EXPECT_EQ(percentDecoded(encoded), original);

    std::smatch date;
    ASSERT_TRUE(
        std::regex_match(info[2], date, std::regex(R"(DeletionDate=(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d))")))
        << info[2];
    std::tm local{};
    local.tm_year = std::stoi(date[1]) - 1900;
    local.tm_mon = std::stoi(date[2]) - 1;
    local.tm_mday = std::stoi(date[3]);
    local.tm_hour = std::stoi(date[4]);
    local.tm_min = std::stoi(date[5]);
    local.tm_sec = std::stoi(date[6]);
    local.tm_isdst = -1;
    const std::time_t recorded = std::mktime(&local);
    EXPECT_GE(recorded, before - 1);
    EXPECT_LE(recorded, after + 1);
}

TEST(TrashInfoTest, TwoItemsOfOneNameGetTwoNamesAndTwoInfoFiles)
{
    TempHome h;
    h.file("a/report.pdf");
    h.file("b/report.pdf");
    EXPECT_EQ(TrashService::trash(h.at("a/report.pdf")), h.trash() + "/report.pdf");
    EXPECT_EQ(TrashService::trash(h.at("b/report.pdf")), h.trash() + "/report 2.pdf");
    EXPECT_NE(readText(h.trashInfo() + "/report.pdf.trashinfo").find("Path=" + h.at("a/report.pdf") + "\n"),
              std::string::npos);
    EXPECT_NE(readText(h.trashInfo() + "/report 2.pdf.trashinfo").find("Path=" + h.at("b/report.pdf") + "\n"),
              std::string::npos);
}

// Names already taken by the desktop or an earlier session: the next free number is found without trying
// each one, and a gap is used.
TEST(TrashInfoTest, TheNextFreeNameAfterItemsTrashedElsewhere)
{
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{1}, "n 2"},
        {{1, 2, 3}, "n 4"},
        {{1, 2, 3, 5}, "n 4"},
        {{2, 3}, "n"},
    };
    for (const auto& [numbers, expected] : cases) {
        TempHome h;
        h.mkdir(".local/share/Trash/files");
        for (const int number : numbers)
            h.file(".local/share/Trash/info/" + (number == 1 ? std::string("n") : "n " + std::to_string(number)) +
                   ".trashinfo");
        h.file("n");
        EXPECT_EQ(TrashService::trash(h.at("n")), h.trash() + "/" + expected) << expected;
    }
    // Forty of one name: the forty-first goes straight past them.
    TempHome h;
    h.mkdir(".local/share/Trash/files");
    h.file(".local/share/Trash/info/n.trashinfo");
    for (int number = 2; number <= 40; ++number)
        h.file(".local/share/Trash/info/n " + std::to_string(number) + ".trashinfo");
    h.file("n");
    EXPECT_EQ(TrashService::trash(h.at("n")), h.trash() + "/n 41");
}

TEST(TrashInfoTest, ANameIsTakenAgainOnceTheTrashWasEmptied)
{
    TempHome h;
    for (const char* expected : {"node_modules", "node_modules 2", "node_modules 3"}) {
        h.mkdir("p/node_modules");
        EXPECT_EQ(TrashService::trash(h.at("p/node_modules")), h.trash() + "/" + expected);
    }
    testing::removeTree(h.at(".local/share/Trash"));
    for (const char* expected : {"node_modules", "node_modules 2"}) {
        h.mkdir("p/node_modules");
        EXPECT_EQ(TrashService::trash(h.at("p/node_modules")), h.trash() + "/" + expected);
    }
}

TEST(TrashInfoTest, AnEntryWithoutAnInfoFileKeepsItsNameAndLosesNothing)
{
    TempHome h;
    h.file(".local/share/Trash/files/a.txt"); // put there by something that wrote no info file
    h.mkdir(".local/share/Trash/info");
    std::ofstream(h.at("a.txt")) << "mine";
    EXPECT_EQ(TrashService::trash(h.at("a.txt")), h.trash() + "/a 2.txt");
    EXPECT_FALSE(TempHome::exists(h.trashInfo() + "/a.txt.trashinfo"));
    EXPECT_TRUE(TempHome::exists(h.trashInfo() + "/a 2.txt.trashinfo"));
    EXPECT_EQ(readText(h.trash() + "/a 2.txt"), "mine");
}

TEST(TrashInfoTest, AMoveThatFailsLeavesNoInfoFile)
{
    TempHome h;
    // The item vanished before the move.
    h.mkdir("folder");
    const int folder = ::open(h.at("folder").c_str(), O_PATH | O_DIRECTORY);
    const int home = ::open(h.home().c_str(), O_PATH | O_DIRECTORY);
    try {
        moveToTrash(folder, "gone.txt", h.at("folder/gone.txt"), home, h.home());
        ADD_FAILURE() << "moved a missing item";
    } catch (const SystemError& e) {
        EXPECT_EQ(e.code(), ENOENT);
    }
    ::close(folder);
    ::close(home);
    EXPECT_FALSE(TempHome::exists(h.trashInfo() + "/gone.txt.trashinfo"));
}

TEST(TrashInfoTest, AReadOnlyTrashLeavesTheItemAndNoInfoFile)
{
    TempHome h;
    h.file("Documents/a.txt");
    h.mkdir(".local/share/Trash/files");
    h.mkdir(".local/share/Trash/info");
    // The move runs as an unprivileged user who owns everything but may not write into files/.
    if (::geteuid() == 0) {
        for (const char* path : {"", "Documents", "Documents/a.txt", ".local", ".local/share", ".local/share/Trash",
                                 ".local/share/Trash/files", ".local/share/Trash/info"})
            ASSERT_EQ(::chown(h.at(path).c_str(), 65534, 65534), 0) << path;
    }
    h.tree().chmod("home/.local/share/Trash/files", 0500);
    const std::string original = h.at("Documents/a.txt");
    const std::string info = h.trashInfo() + "/a.txt.trashinfo";
    const int status = testing::runUnprivileged([&] {
        try {
            TrashService::trash(original);
            return 1;
        } catch (const SystemError& e) {
            if (e.code() != EACCES) return 2;
        }
        return TempHome::exists(info) ? 3 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(TempHome::exists(original));
    EXPECT_FALSE(TempHome::exists(info));
}

// The home Trash on another file system than the home folder, and the home folder's file system beginning
// above it: no Trash can take the item, so it stays, and nothing is made.
TEST(TrashInfoTest, AnItemThatNoTrashCanTakeStaysWithAPlainMessage)
{
    TempHome h;
    struct stat shm, home;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(h.home().c_str(), &home) != 0 || shm.st_dev == home.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const std::string dataHome = "/dev/shm/quarrow-trash-" + std::to_string(::getpid());
    setDataHome(dataHome);
    h.file("a.txt");
    try {
        TrashService::trash(h.at("a.txt"));
        ADD_FAILURE() << "moved across file systems";
    } catch (const TrashService::TrashError& e) {
        EXPECT_STREQ(e.what(), "This item’s disk has no Trash that Quarrow can use, so nothing was moved.");
    }
    EXPECT_TRUE(TempHome::exists(h.at("a.txt")));
    EXPECT_FALSE(TempHome::exists(dataHome));
    EXPECT_FALSE(TempHome::exists(h.at(".Trash-" + std::to_string(::getuid()))));
    testing::removeTree(dataHome);
}

TEST(TrashInfoTest, AnAbsoluteXdgDataHomeOutsideTheHomeFolderHoldsTheTrash)
{
    TempHome h;
    setDataHome(h.outside() + "/data");
    h.file("a.txt");
    EXPECT_EQ(TrashService::trash(h.at("a.txt")), h.outside() + "/data/Trash/files/a.txt");
    EXPECT_TRUE(TempHome::exists(h.outside() + "/data/Trash/info/a.txt.trashinfo"));
    EXPECT_FALSE(TempHome::exists(h.at(".local")));
}

// The Trash's own folders: removing the files folder for good would leave every info file behind, removing the
// info folder would hide every item from the desktop, and neither may go into the Trash. The folders that hold
// the Trash cannot go into it either (the system refuses to move a folder into itself) and say why up front.
TEST(TrashInfoTest, TheTrashsOwnFoldersAreRefusedAndItsItemsNeverGoIntoTheTrashAgain)
{
    TempHome h;
    h.file("a.txt");
    ASSERT_TRUE(TrashService::trash(h.at("a.txt")));
    const std::string part = "This is part of your Trash — empty the Trash to reclaim its space.";
    const std::string holds = "This folder holds your Trash, so it can’t go into the Trash.";
    const auto refusal = [](const auto& remove, const std::string& path) -> std::string {
        try {
            remove(path);
            return "removed";
        } catch (const TrashService::TrashError& e) {
            return e.what();
        } catch (const std::exception& e) {
            return std::string("system: ") + e.what();
        }
    };
    const auto toTrash = [](const std::string& path) { TrashService::trash(path); };
    const auto forGood = [](const std::string& path) { TrashService::deleteForever(path); };
    const std::pair<const char*, std::string> cases[] = {
        {".local/share/Trash/info", part},
        {".local/share/Trash/files", part},
        {".local/share/Trash", part},
    };
    for (const auto& [folder, message] : cases) {
        EXPECT_EQ(TrashService::verdict(h.at(folder), h.home()), TrashService::Verdict::refused(message)) << folder;
        EXPECT_EQ(refusal(toTrash, h.at(folder)), message) << folder;
        EXPECT_EQ(refusal(forGood, h.at(folder)), message) << folder;
    }
    for (const char* folder : {".local/share", ".local"}) {
        EXPECT_TRUE(TrashService::verdict(h.at(folder), h.home()).isAllowed()) << folder;
        EXPECT_EQ(refusal(toTrash, h.at(folder)), holds) << folder;
    }
    // An item of the Trash and its info file stay as they are; the info file, removed alone, would hide
    // its item for good.
    EXPECT_EQ(refusal(toTrash, h.trash() + "/a.txt"), "This item is already in your Trash.");
    EXPECT_EQ(TrashService::verdict(h.trashInfo() + "/a.txt.trashinfo", h.home()),
              TrashService::Verdict::refused(part));
    EXPECT_EQ(refusal(toTrash, h.trashInfo() + "/a.txt.trashinfo"), part);
    EXPECT_EQ(refusal(forGood, h.trashInfo() + "/a.txt.trashinfo"), part);
    EXPECT_TRUE(TempHome::exists(h.trash() + "/a.txt"));
    EXPECT_EQ(readText(h.trashInfo() + "/a.txt.trashinfo").substr(0, 12), "[Trash Info]");
    for (const char* name : {"info", "files", "Trash", ".local", "share"})
        EXPECT_FALSE(TempHome::exists(h.trashInfo() + "/" + name + ".trashinfo")) << name;

    // A disk's own Trash inside the home folder is kept whole the same way; its items may go.
    const std::string uid = std::to_string(::getuid());
    for (const std::string& folder : {"data/.Trash-" + uid, "data/.Trash-" + uid + "/files",
                                      "data/.Trash-" + uid + "/info", "data/.Trash/" + uid + "/info"})
        EXPECT_EQ(TrashService::verdict(h.at(folder), h.home()), TrashService::Verdict::refused(part)) << folder;
    for (const std::string& path :
         {std::string("data/.Trash"), "data/.Trash-" + uid + "/files/a.txt", "data/.Trash-" + uid + "x"})
        EXPECT_TRUE(TrashService::verdict(h.at(path), h.home()).isAllowed()) << path;

    // With the data folder elsewhere in the home folder, the rule follows the Trash there.
    setDataHome(h.at("data"));
    EXPECT_TRUE(TrashService::verdict(h.at(".local/share/Trash/info"), h.home()).isAllowed());
    EXPECT_EQ(TrashService::verdict(h.at("data/Trash/info"), h.home()), TrashService::Verdict::refused(part));
}

} // namespace
} // namespace quarrow::platform
