// Host kind "none": no host activity at all. The game then runs as it does off the
// device: the facade answers on its own and the bridge calls nothing.
#pragma once

#include <memory>

#include "engine/android.h"

namespace mf {

// Always null: "none" is the absence of an activity, not an activity that does nothing.
std::unique_ptr<eng::HostActivity> makeNoneHost();

}  // namespace mf
