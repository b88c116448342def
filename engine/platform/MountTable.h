// The file systems mounted in this process's view of the system, as the kernel lists them, and which of
// them hold no files of a local disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarrow::platform {

struct Mount {
    std::string mountPoint;  // absolute, with the kernel's escapes undone
    std::string fileSystem;  // the file-system type, such as "ext4", "tmpfs" or "fuse.sshfs"
    friend bool operator==(const Mount&, const Mount&) = default;
};

// The mounts described by the text of a mountinfo table, in its order. A line without the fields of the
// format is passed over.
std::vector<Mount> parseMountInfo(std::string_view text);

// The mounts of this process, read now; none when the table cannot be read.
std::vector<Mount> mountTable();

// True for file systems whose files live in memory, come from the kernel or come over the network.
bool isOffDiskFileSystem(std::string_view fileSystem) noexcept;

// The table mountTable() reads; tests replace it with a fixture. Passing nullptr restores the system's.
// Returns the previous one.
using MountTableFunction = std::vector<Mount> (*)();
MountTableFunction setMountTableForTesting(MountTableFunction fn) noexcept;

}  // namespace quarrow::platform
