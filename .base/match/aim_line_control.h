// The aim line: a column of dots under the waiting ball that flow slowly downwards and
// fade towards the bottom, in the colour of the ball's layer.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/image.h"

namespace eng {
class SpriteRenderer;
}

namespace mf {

class aimLineControl : public eng::Component {
public:
    const char* typeName() const override { return "aimLineControl"; }

    // --- set by the scene ---------------------------------------------------------------
    std::vector<eng::SpritePtr> sprites;       // dot picture per colour index 0..10
    std::vector<eng::SpriteRenderer*> points;  // the dots, dot 0 at the top
    float maxMoveLength = 6;                   // local length of the line downwards

    // --- derived at start-up ------------------------------------------------------------
    float aimSpace = 0.5f;
    float minColor = 0;
    float moveSpeed = 0.01f;     // local units per frame
    float colorSpeed = 0.0015f;  // opacity per frame
    int moveTime = 0;            // frames a dot takes to move one spacing

    void preSetPoints();
    void setColor(int layer);
    // Dot pictures past the layers' colour indices 0..10: the two tools.
    static constexpr int kColorBallDots = 11;
    static constexpr int kBombDots = 12;

    void start() override;
    void update() override;
};

// The per-dot record the scene may attach to a dot; the line drives the dots itself.
class aimItemControl : public eng::Component {
public:
    const char* typeName() const override { return "aimItemControl"; }
    eng::SpriteRenderer* sprite = nullptr;
    void init(eng::SpriteRenderer*, float, float) {}
};

}  // namespace mf
