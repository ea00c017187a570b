// A small scene that shows the engine at work: balls falling into a box. It is what
// runs before the game's own scenes exist, and stays available as "demoScene".
#pragma once

#include "engine/scene.h"

namespace mf {

inline constexpr const char* kDemoScene = "demoScene";
void registerDemoScene(eng::SceneLoader& scenes);

}  // namespace mf
