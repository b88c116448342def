// Showing an item in the desktop's file manager: the one way every screen reveals a file or folder.
#pragma once

#include <functional>
#include <string>

namespace quarrow::Reveal {

// Asks the file manager to select the item at `path` (raw bytes, as the tree holds them); where no file
// manager answers, opens the folder that holds it.
void reveal(const std::string& path);

// What reveal() does, replaced by tests; returns the handler it replaces. An empty handler restores the
// desktop's.
using Handler = std::function<void(const std::string& path)>;
Handler setHandler(Handler handler);

}  // namespace quarrow::Reveal
