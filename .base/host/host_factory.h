// Picks the host activity the game runs with off the device (--host none|record|desktop).
#pragma once

#include <memory>
#include <string>

#include "engine/android.h"

namespace mf {

struct HostOptions {
    std::string language = "en";  // what the activity reports as the device language
};

using HostMaker = std::unique_ptr<eng::HostActivity> (*)(const HostOptions&);
// Optional host kinds ("jni", built only where a JDK is found) add themselves from a
// static initialiser. Returns true so the caller can keep the result in a constant.
bool registerHostKind(const std::string& kind, HostMaker maker);

// Null for "none" and, with a log line, for a kind it does not know.
std::unique_ptr<eng::HostActivity> makeHost(const std::string& kind, const HostOptions& options);

}  // namespace mf
