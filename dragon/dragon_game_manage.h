// The small controller of the scene "dragonScene": it keeps the score that the dragon HUD
// shows and places that scene's camera before opening it.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace mf {

class dragonGameManage : public eng::Component {
public:
    static inline eng::Ref<dragonGameManage> instance;

    const char* typeName() const override { return "dragonGameManage"; }

    int score = 0;  // what the dragon HUD shows; nothing changes it
    eng::Ref<eng::Object> cameraTrans;

    // Places the camera and opens "dragonScene" over the current scenes.
    void startGame();
    void initScene();

protected:
    void onCreate() override;
};

}  // namespace mf
