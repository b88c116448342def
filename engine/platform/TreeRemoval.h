// Permanent removal of one entry and, for a folder, of everything inside it, through descriptors only:
// no symbolic link is ever followed, even one swapped in while the removal runs, and no other file
// system, nor another mount of the same one, is ever entered.
#pragma once

#include <string>
#include <vector>

namespace quarrow::platform {

struct RemovalOutcome {
    int error = 0;                           // why the entry itself is still there; 0 once it is gone
    std::vector<std::string> entryFailures;  // "<path>: <message>" for each entry inside it that stayed
};

// Removes the entry `name` of the open folder `parentFD`; `path` is its full path, used only in failure
// texts. A file or a link goes with unlinkat; a folder is emptied depth first, each subfolder opened
// relative to its parent without following links, with a bounded number of descriptors open however deep
// the tree. An entry that cannot be removed, or that lies on another mount, stays with its failure text
// and the rest goes on. When a folder on the way is moved during the removal, so that the way back up
// no longer leads to the folder it came down through, the removal stops there: that folder is reported
// with ESTALE and it and everything above it stay.
RemovalOutcome removeEntry(int parentFD, const std::string& name, const std::string& path);

// Called with the path of a folder whose descriptor was closed, right before it is opened again on the
// way back up; tests use it to move folders at that moment. nullptr calls nothing. Returns the previous.
using ReopenHook = void (*)(const std::string& folderPath);
ReopenHook setReopenHookForTesting(ReopenHook hook) noexcept;

}  // namespace quarrow::platform
