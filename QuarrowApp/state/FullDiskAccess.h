// Whether the whole-disk privilege is granted, the way to the settings page that grants it, and the relaunch
// that a newly granted privilege needs. On systems without such a privilege it always counts as granted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>

namespace quarrow::FullDiskAccess {

// The privacy databases whose opening proves the privilege: the user's, then the system's.
std::vector<std::string> candidateFiles(const std::string& home);

// True when one of `files`, tried in order, opens read-only without following a symbolic link; the descriptor
// is closed at once and nothing is read.
bool anyOpens(const std::vector<std::string>& files);

// The probe the application asks; quick and free of side effects.
bool isConfirmed();

// Opens the privilege's settings page; a failure is ignored.
void openSettings();

// Starts a new instance and quits this one. Outside an application bundle it returns at once without calling
// `onFailure`; `onFailure` gets the user's message when the new instance cannot start.
void relaunch(const std::function<void(const QString& message)>& onFailure);

// Whether the application runs from an application bundle.
bool runsFromBundle();

}  // namespace quarrow::FullDiskAccess
