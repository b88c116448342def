#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <thread>

#include "platform/Process.h"
#include "TempTree.h"

namespace quarrow::platform {
namespace {

using namespace std::chrono_literals;
using testing::TempTree;

std::optional<ProcessResult> runShell(const std::string& script, std::chrono::milliseconds limit = 5000ms)
{
    return runProcess("/bin/sh", {"-c", script}, limit);
}

TEST(ProcessTest, CollectsStandardOutputAndStatus)
{
    struct Case {
        const char* script;
        int status;
        const char* output;
    };
    const Case cases[] = {
        {"printf 'one\\ntwo'", 0, "one\ntwo"},
        {"echo out; echo err >&2; exit 7", 7, "out\n"},
        {"cat; echo done", 0, "done\n"},  // standard input is empty, not this process's
        {"echo before; kill -TERM $$", SIGTERM, "before\n"},
    };
    for (const Case& c : cases) {
        const auto result = runShell(c.script);
        ASSERT_TRUE(result) << c.script;
        EXPECT_EQ(result->terminationStatus, c.status) << c.script;
        EXPECT_EQ(result->standardOutput, c.output) << c.script;
    }
}

TEST(ProcessTest, ArgumentsArePassedAsTheyAre)
{
    const auto result = runProcess("/bin/printf", {"[%s]", "two words", "$HOME", ""}, 5000ms);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->standardOutput, "[two words][$HOME][]");
}

TEST(ProcessTest, ProgramThatCannotStartGivesNothing)
{
    TempTree tree;
    tree.file("not-executable");
    EXPECT_EQ(runProcess(tree.at("missing"), {}, 5000ms), std::nullopt);
    EXPECT_EQ(runProcess(tree.at("not-executable"), {}, 5000ms), std::nullopt);
}

TEST(ProcessTest, TimeLimitKillsTheProgramAndWhatItStarted)
{
    TempTree tree;
    const std::string pidFile = tree.at("helper.pid");
    // The helper keeps the output open after the program itself would have ended.
    const auto result = runShell("sleep 30 & echo $! > '" + pidFile + "'; wait", 300ms);
    EXPECT_EQ(result, std::nullopt);

    pid_t helper = 0;
    std::ifstream(pidFile) >> helper;
    ASSERT_GT(helper, 0);
    // Killed: gone, or a zombie waiting for its new parent to reap it.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        std::ifstream stat("/proc/" + std::to_string(helper) + "/stat");
        std::string pid, name, state;
        ended = !(stat >> pid >> name >> state) || state == "Z";
        if (!ended) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(ended);
}

TEST(ProcessTest, ProgramThatNeverStopsWritingIsStoppedAtTheLimit)
{
    // Writers that try to keep the error stream full, so that there is always something to read: the limit
    // must still end them. The pipe is widened to a megabyte (F_SETPIPE_SZ) and fed by four processes, so
    // that the reader seldom finds it empty and poll seldom times out.
    const std::string flood = "fcntl(STDERR, 1031, 1 << 20); fork; fork; my $b = 'x' x 65536; "
                              "syswrite STDERR, $b while 1";
    EXPECT_EQ(runProcess("/usr/bin/perl", {"-e", flood}, 300ms), std::nullopt);
}

TEST(ProcessTest, OutputOpenPastTheLimitGivesNothing)
{
    // The program ends, but what it left behind still holds the output: the result is not complete.
    EXPECT_EQ(runShell("(sleep 30) & echo partial", 300ms), std::nullopt);
}

}  // namespace
}  // namespace quarrow::platform
