// Reading the kernel's mount table: fields, escapes in mount points, lines that do not fit, and which
// file systems hold no files of a local disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/MountTable.h"

namespace quarrow::platform {
namespace {

TEST(MountTableTest, ParsesMountPointsAndTypesWithTheKernelsEscapesUndone)
{
    const std::string text =
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard\n"
        // Optional fields before the separator, and a space, a tab and a backslash in the mount point.
        "61 28 0:52 / /media/ann/USB\\040Stick rw,nosuid shared:33 master:2 - vfat /dev/sdb1 rw\n"
        "62 28 0:53 / /srv/tab\\011and\\134slash rw - nfs4 server:/export rw\n"
        "63 28 0:54 / /home/ann/remote rw,nosuid - fuse.sshfs ann@host:/ rw\n"
        // A line without the separator, one too short, and an empty one are passed over.
        "64 28 0:55 / /nowhere rw tmpfs tmpfs rw\n"
        "65 28 0:56 /\n"
        "\n"
        // A backslash that starts no escape stays, and the last line needs no newline.
        "66 28 0:57 / /odd\\9name rw - tmpfs none rw";
    const std::vector<Mount> expected = {
        {"/proc", "proc"},
        {"/", "ext4"},
        {"/media/ann/USB Stick", "vfat"},
        {"/srv/tab\tand\\slash", "nfs4"},
        {"/home/ann/remote", "fuse.sshfs"},
        {"/odd\\9name", "tmpfs"},
    };
    EXPECT_EQ(parseMountInfo(text), expected);
    EXPECT_TRUE(parseMountInfo("").empty());
}

std::optional<std::string> readWhole(const char* path)
{
    std::ifstream in(path);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True where it runs: on a machine, in a container or in a chroot, whose root need not be a mount point
// and whose /proc may be missing.
TEST(MountTableTest, ThisProcessReadsTheKernelsTableOfItsOwnView)
{
    // Read between two readings of the table that agree, so that a mount made meanwhile elsewhere on the
    // system cannot make the two differ.
    std::optional<std::string> text = readWhole("/proc/self/mountinfo");
    std::vector<Mount> mounts;
    for (int attempt = 0; attempt < 5; ++attempt) {
        mounts = mountTable();
        std::optional<std::string> again = readWhole("/proc/self/mountinfo");
        if (again == text) break;
        text = std::move(again);
    }
    if (!text) {
        EXPECT_TRUE(mounts.empty());
        return;
    }
    EXPECT_EQ(mounts, parseMountInfo(*text));
    // The table came from a proc file system, which is mounted in this view.
    EXPECT_TRUE(std::any_of(mounts.begin(), mounts.end(), [](const Mount& m) { return m.fileSystem == "proc"; }));
    for (const Mount& m : mounts) EXPECT_TRUE(m.mountPoint.starts_with("/")) << m.mountPoint;

    // "/" is listed exactly when it is the root of a mount, which a chroot's root is not.
    struct statx root;
    ASSERT_EQ(::statx(AT_FDCWD, "/", AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &root), 0);
    if (root.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) {
        const bool listed =
            std::any_of(mounts.begin(), mounts.end(), [](const Mount& m) { return m.mountPoint == "/"; });
        EXPECT_EQ(listed, (root.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0);
    }
}

TEST(MountTableTest, OffDiskFileSystemsAreInMemoryKernelOrNetworkOnes)
{
    for (const char* type : {"proc", "sysfs", "tmpfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "debugfs", "tracefs",
                             "securityfs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "mqueue", "autofs",
                             "nfs", "nfs4", "cifs", "smb3", "9p", "fuse.sshfs", "fuse.rclone"})
        EXPECT_TRUE(isOffDiskFileSystem(type)) << type;
    // Local disks, whatever their driver, and FUSE programs that read local files.
    for (const char* type : {"ext4", "xfs", "btrfs", "vfat", "exfat", "overlay", "zfs", "fuseblk", "fuse.ntfs-3g",
                             "fuse.gocryptfs", "fuse", ""})
        EXPECT_FALSE(isOffDiskFileSystem(type)) << type;
}

}  // namespace
}  // namespace quarrow::platform
