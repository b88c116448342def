// The whole-disk privilege probe over real fixture files, and the platform's answers where no such privilege
// exists.
#include <QtTest>

#include <string>
#include <vector>

#include "state/FullDiskAccess.h"
#include "TempTree.h"

using namespace quarrow;

// Checks the probe by opening fixture files from a temporary tree, then the candidate paths and
// the platform's fixed answers. The probe takes a list of paths and reports whether one of them
// opens, so the cases vary the order and kind of the files, not the account's real privileges.
class FullDiskAccessTest : public QObject {
    Q_OBJECT

private slots:
    void anyOpens()
    {
        testing::TempTree fixture;
        fixture.file("readable.db", 4096);
        // The link points at the readable file, so when the probe refuses it, the link itself is
        // the reason and not its target.
        fixture.symlink(fixture.at("readable.db"), "link.db");
        const std::string readable = fixture.at("readable.db");
        const std::string link = fixture.at("link.db");
        const std::string missing = fixture.at("missing.db");

        const struct {
            const char* what;
            std::vector<std::string> files;
            bool opens;
        } cases[] = {
            {"a readable file", {readable}, true},
            {"the first readable file ends the probe", {readable, missing}, true},
            {"the second file is tried when the first fails", {missing, readable}, true},
            {"a symbolic link is not followed", {link}, false},
            {"a link and a missing file", {link, missing}, false},
            {"a missing file", {missing}, false},
            {"nothing to try", {}, false},
        };
        // The case's description is the failure message, since the loop would otherwise not tell
        // which list went wrong.
        for (const auto& c : cases) QVERIFY2(FullDiskAccess::anyOpens(c.files) == c.opens, c.what);
    }

    void candidatesAreTheUsersDatabaseThenTheSystems()
    {
        const std::vector<std::string> expected = {"/Users/ana/Library/Application Support/com.apple.TCC/TCC.db",
                                                   "/Library/Application Support/com.apple.TCC/TCC.db"};
        // Comparing whole vectors also fixes the order: the database in the given home folder is
        // tried before the system's.
        QCOMPARE(FullDiskAccess::candidateFiles("/Users/ana"), expected);
    }

    // There is no such privilege here: the whole disk may be scanned at once.
    void grantedWhereThePrivilegeDoesNotExist() { QVERIFY(FullDiskAccess::isConfirmed()); }

    void relaunchOutsideABundleDoesNothing()
    {
        // The test's own executable is not in a bundle, which is the condition for the next call
        // to be harmless: relaunch then neither restarts the process nor reports a failure.
        QVERIFY(!FullDiskAccess::runsFromBundle());
        bool failed = false;
        FullDiskAccess::relaunch([&](const QString&) { failed = true; });
        QVERIFY(!failed);
    }
};

QTEST_GUILESS_MAIN(FullDiskAccessTest)
#include "FullDiskAccessTest.moc"
