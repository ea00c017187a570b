// Picks the host activity the game runs with off the device (--host none|record|desktop).
#pragma once

#include <memory>
#include <string>

#include "engine/android.h"

namespace mf {

struct HostOptions {
    std::string language = "en";  // what the activity reports as the device language
};

// Null for "none" and, with a log line, for a kind it does not know.
std::unique_ptr<eng::HostActivity> makeHost(const std::string& kind, const HostOptions& options);

}  // namespace mf
