/*
 * Runs a table of paths through decision() and checks the decision returned together with how
 * often the confirmation callback ran: once when the path comes down to "/", not at all otherwise.
 */
#include <gtest/gtest.h>

#include "scan/ScanAccessPolicy.h"

namespace quarrow::ScanAccessPolicy {
namespace {

TEST(ScanAccessPolicyTest, OnlyTheWholeDiskAsksForDiskAccess)
{
    struct Case {
        const char* path;
        bool confirmed;
        Decision expected;
        int questions;
    };
    // The path is normalized before it is judged: "/Users/.." and "//" both come down to "/" and
    // so ask once, while "app/../" leaves "/Users/ann/Projects".
    const Case cases[] = {
        {"/Users/ann/Projects/app/../", false, Decision::scan("/Users/ann/Projects"), 0},
        {"/Users/ann/./Documents//", false, Decision::scan("/Users/ann/Documents"), 0},
        {"/Users/ann", true, Decision::scan("/Users/ann"), 0},
        {"/", false, Decision::requestDiskAccess(), 1},
        {"/", true, Decision::scan("/"), 1},
        {"/Users/..", false, Decision::requestDiskAccess(), 1},
        {"//", true, Decision::scan("/"), 1},
    };
    for (const Case& c : cases) {
        int asked = 0;
        const Decision d = decision(c.path, [&] {
            ++asked;
            return c.confirmed;
        });
        EXPECT_EQ(d, c.expected) << c.path;
        EXPECT_EQ(asked, c.questions) << c.path;
    }
}

}  // namespace
}  // namespace quarrow::ScanAccessPolicy
