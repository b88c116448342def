// Linux: /proc/self/mountinfo, one mount per line: "ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS
// [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS", where space, tab, newline and backslash in the paths are
// written as three-digit octal escapes.
#include "platform/MountTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "platform/UniqueFd.h"

namespace quarrow::platform {

namespace {

// Undoes the octal escapes: "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash without
// three octal digits after it is copied as it stands.
std::string unescaped(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // Three octal digits reach 511, more than a byte holds, and a zero would cut the path
            // short once it is used as a C string; both stay as written.
            if (value <= 0xFF && value != 0) {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

// Splits at spaces, a run of them counting as one, so no field is empty. The results are views
// into `line` and last no longer than its text.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        if (end > pos) out.push_back(line.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

std::vector<Mount> systemMountTable()
{
    const UniqueFd fd(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return {};
    std::string text;
    std::array<char, 16384> chunk;
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        // A table read halfway is dropped whole, so the caller gets no mounts rather than an
        // incomplete list.
        if (n < 0) return {};
        if (n == 0) break;
        text.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return parseMountInfo(text);
}

// Holds a function at all times, since the setter swaps nullptr for the system's reader;
// mountTable() therefore calls it without a check.
std::atomic<MountTableFunction> g_mountTable{&systemMountTable};

}  // namespace

std::vector<Mount> parseMountInfo(std::string_view text)
{
    std::vector<Mount> mounts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::vector<std::string_view> f = fields(text.substr(pos, end - pos));
        pos = end + 1;
        // Six fixed fields, any number of optional ones, the separator, then the type.
        const auto separator = std::find(f.begin() + std::min<std::size_t>(f.size(), 6), f.end(), "-");
        // In "36 35 98:0 / /mnt rw - ext4 /dev/sda1 rw" the mount point is f[4], the separator
        // f[6] and the type the field after it. The search starts past the six fixed fields, so a
        // folder named "-" among them is not taken for the separator. A line that ends at the
        // separator has no type to read.
        if (f.size() < 7 || separator == f.end() || separator + 1 == f.end()) continue;
        std::string mountPoint = unescaped(f[4]);
        if (mountPoint.empty() || mountPoint.front() != '/') continue;
        mounts.push_back({std::move(mountPoint), unescaped(*(separator + 1))});
    }
    return mounts;
}

std::vector<Mount> mountTable() { return g_mountTable.load(std::memory_order_relaxed)(); }

bool isOffDiskFileSystem(std::string_view fileSystem) noexcept
{
    // In memory or from the kernel.
    static constexpr std::string_view kernel[] = {
        "proc",    "sysfs",      "tmpfs",    "devtmpfs",    "devpts",     "cgroup",  "cgroup2",   "debugfs",
        "tracefs", "securityfs", "pstore",   "bpf",         "configfs",   "fusectl", "hugetlbfs", "mqueue",
        "autofs",  "ramfs",      "efivarfs", "binfmt_misc", "rpc_pipefs", "nsfs",
    };
    // Over the network.
    static constexpr std::string_view network[] = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "ceph", "afs",
    };
    // FUSE file systems are named "fuse." and their program; these programs reach files over a network.
    static constexpr std::string_view fuseNetwork[] = {
        "sshfs", "rclone", "s3fs", "gcsfuse", "goofys", "curlftpfs", "davfs", "davfs2", "smbnetfs", "glusterfs",
        "ceph-fuse", "juicefs", "afpfs-ng",
    };
    const auto among = [](const auto& list, std::string_view name) {
        return std::find(std::begin(list), std::end(list), name) != std::end(list);
    };
    // "fuse.sshfs" is looked up as "sshfs". A FUSE program not in the list, like any other unknown
    // type, counts as a local disk.
    if (fileSystem.starts_with("fuse.")) return among(fuseNetwork, fileSystem.substr(5));
    return among(kernel, fileSystem) || among(network, fileSystem);
}

MountTableFunction setMountTableForTesting(MountTableFunction fn) noexcept
{
    return g_mountTable.exchange(fn ? fn : &systemMountTable);
}

}  // namespace quarrow::platform
