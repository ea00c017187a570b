// The launch hook: every launch goes through the loading screen.
#pragma once

namespace mf {

class StartScene {
public:
    // Called once by the engine after the first scene has loaded.
    static void Initialize();
};

}  // namespace mf
