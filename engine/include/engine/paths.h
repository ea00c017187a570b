// Where the game keeps its files on desktop Linux.
#pragma once

#include <string>

namespace eng {

// $XDG_DATA_HOME/mergefall when that is set to an absolute path, else
// $HOME/.local/share/mergefall (HOME from the password database if unset).
std::string defaultDataDir();
// Where the window's log goes: $XDG_STATE_HOME/mergefall when that is set to an
// absolute path, else $HOME/.local/state/mergefall.
std::string defaultStateDir();

// mkdir -p. True when `path` exists as a directory afterwards; otherwise false with the
// reason in *error (if given).
bool ensureDir(const std::string& path, std::string* error);

// Opens a file the game keeps for itself (beside the save, or its own log) with `flags`
// (O_WRONLY | O_APPEND, O_RDWR, ...), creating it 0644: never through a symlink, and never
// anything but a regular file, so a pipe, device or directory in its place is refused
// without being waited on (the open does not block). The descriptor is close-on-exec and
// blocking again; -1 with the reason in *error (if given) otherwise.
int openOwnFile(const std::string& path, int flags, std::string* error);

}  // namespace eng
