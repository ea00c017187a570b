// Afterimages behind a moving sprite: at a fixed interval a tinted copy of the sprite is
// left where the object is, and each copy fades out or vanishes after a set time.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {
class Object;
class SpriteRenderer;
}  // namespace eng

namespace mf {

class ghostEffect : public eng::Component {
public:
    const char* typeName() const override { return "ghostEffect"; }

    // --- set by the scene -----------------------------------------------------------------
    bool openGhoseEffect = true;
    bool openFade = true;        // fade frame by frame; off: remove whole after durationTime
    float durationTime = 0.3f;   // life of an afterimage, seconds
    float spawnTimeval = 0.05f;  // interval between afterimages, seconds
    eng::Color ghostColor{1, 1, 1, 0.5f};
    int ghostSortingOrder = 0;

    // --- state ----------------------------------------------------------------------------
    float spawnTimer = 0;
    eng::SpriteRenderer* sr = nullptr;
    std::vector<eng::Ref<eng::SpriteRenderer>> ghostList;

    void onCreate() override;
    void update() override;

private:
    void DrawGhost();
    void Fade();
};

}  // namespace mf
