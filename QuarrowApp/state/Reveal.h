// Showing an item in the desktop's file manager: the one way every screen reveals a file or folder.
#pragma once

#include <QByteArray>

#include <functional>
#include <string>

namespace quarrow::Reveal {

// Asks the file manager to select the item at `path` (raw bytes, as the tree holds them); where no file
// manager answers, opens the folder that holds it. Returns at once; the file manager answers later.
void reveal(const std::string& path);

// What reveal() does, replaced by tests; returns the handler it replaces. An empty handler restores the
// desktop's.
using Handler = std::function<void(const std::string& path)>;
Handler setHandler(Handler handler);

// The file URL of a raw path: every byte but the unreserved ones and "/" percent-encoded, so that a name that is
// not UTF-8 reaches the file manager as the bytes it is.
QByteArray fileUrl(const std::string& path);

} // namespace quarrow::Reveal
