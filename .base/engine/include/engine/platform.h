// What the platform decides for the game: where its files live.
#pragma once

#include <string>

namespace eng {

// Android: the app's internal storage. Desktop: the XDG data dir (defaultDataDir()).
// The command line's --data-dir goes over both.
std::string platformDataDir();

}  // namespace eng
