// Reading the kernel's mount table: fields, escapes in mount points, lines that do not fit, and which
// file systems hold no files of a local disk.
#include <gtest/gtest.h>

#include <algorithm>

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

TEST(MountTableTest, ThisProcessHasAMountTableWithTheRoot)
{
    const std::vector<Mount> mounts = mountTable();
    ASSERT_FALSE(mounts.empty());
    EXPECT_TRUE(std::any_of(mounts.begin(), mounts.end(), [](const Mount& m) { return m.mountPoint == "/"; }));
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
