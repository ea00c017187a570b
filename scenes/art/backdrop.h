// A world-space picture that always covers the main camera's view (zoom and moves
// included), drawn behind everything else.
#pragma once

#include "engine/component.h"

namespace mf {

class screenBackdrop : public eng::Component {
public:
    static constexpr float kDepth = 900;    // world z: far behind the board, inside the far plane
    static constexpr float kCover = 1.02f;  // times the least size that covers: hides the edges

    // Covers the main camera's view now.
    void fit();

    const char* typeName() const override { return "screenBackdrop"; }

protected:
    void start() override { fit(); }
    // The GUI pass runs after tweens, so a camera moved by a tween this frame is covered.
    void beforeDraw() override { fit(); }
};

// Creates the backdrop object with the painted warm background.
eng::Object* createBackdrop(eng::Object* parent = nullptr);

}  // namespace mf
