// Opening folders for a scan: read-only, as a folder, never through a symbolic link.
#pragma once

#include <string>

namespace quarrow::platform {

inline constexpr int kFolderOpenFlags = 0x100100;  // O_RDONLY | O_DIRECTORY | O_NOFOLLOW on macOS

// The Linux flags with the same meaning.
int folderOpenFlags() noexcept;

// Opens `path` as a folder (the empty path is "/"): its ancestors may be symbolic links, the folder itself
// is never followed. Returns the descriptor or -1 with errno (ENAMETOOLONG for a path longer than the
// system opens: folders that deep are opened relative to their parent, see FolderWalk).
int openFolder(const std::string& path) noexcept;

// Opens the folder `name` inside the open folder `parentFD`, with the same flags.
int openFolderAt(int parentFD, const char* name) noexcept;

}  // namespace quarrow::platform
