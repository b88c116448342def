// Reading every entry name of an open folder at once, without the self and parent entries.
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

}  // namespace quarrow::platform
