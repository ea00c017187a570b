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

}  // namespace eng
