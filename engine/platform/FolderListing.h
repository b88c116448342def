// Reading every entry name of an open folder at once, without the self and parent entries; and the subfolders
// of a folder by path, for a chooser that shows them.
#pragma once

#include <string>
#include <vector>

namespace quarrow::platform {

struct FolderEntry {
    std::string name;
    unsigned char type;  // the dirent type (DT_DIR, DT_REG, DT_LNK, …; DT_UNKNOWN when not reported)
};

// Reads the whole listing of `folderFD` (freshly opened for reading) into `entries`, in the order the file
// system returns them, hidden entries included. Returns 0, or the errno of the failed read (the
// entries read before it are kept).
int readFolderEntries(int folderFD, std::vector<FolderEntry>& entries);

// The names, as the file system holds their bytes, of the entries of the folder `path` that are folders or
// symbolic links to folders, hidden ones included, in the order the file system returns them. `path` itself
// may be reached through symbolic links. Returns 0, or the errno of the open or the read that failed.
int readSubfolderNames(const std::string& path, std::vector<std::string>& names);

}  // namespace quarrow::platform
