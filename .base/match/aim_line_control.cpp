/*
 * Spreads the dots down the line once at start, then moves and fades them every frame, wrapping
 * each to the top at the end. The dots' own positions and opacities carry the motion between
 * frames.
 */
#include "match/aim_line_control.h"

#include "engine/object.h"
#include "engine/sprite_renderer.h"

namespace mf {

void aimLineControl::start() {
    if (points.empty()) return;
    float n = float(points.size());
    // With 12 dots over a length of 6, the spacing is 0.5, moveTime is 50 frames and the fade is
    // 1/600 per frame.
    aimSpace = maxMoveLength / n;
    moveTime = int(aimSpace / moveSpeed);
    colorSpeed = ((1 - minColor) / n) / float(moveTime);
    preSetPoints();
}

// Offsets the values the dots already have, so a second call would shift and fade them again.
void aimLineControl::preSetPoints() {
    for (size_t i = 0; i < points.size(); ++i) {
        eng::SpriteRenderer* dot = points[i];
        eng::Object* o = dot->object();
        eng::Vec3 p = o->localPosition();
        p.y -= aimSpace * float(i);
        o->setLocalPosition(p);
        dot->color.a -= colorSpeed * float(moveTime * int(i));
    }
}

void aimLineControl::update() {
    for (eng::SpriteRenderer* dot : points) {
        eng::Object* o = dot->object();
        eng::Vec3 p = o->localPosition();
        float y = p.y - moveSpeed;
        if (y <= -maxMoveLength) {
            // Back to the top, next to the ball, at full strength.
            o->setLocalPosition({p.x, 0, p.z});
            o->setLocalScale({1, 1, 1});
            dot->color.a = 1;
        } else {
            o->setLocalPosition({p.x, y, p.z});
            dot->color.a -= colorSpeed;
        }
    }
}

void aimLineControl::setColor(int layer) {
    if (layer < 0 || size_t(layer) >= sprites.size()) return;
    for (eng::SpriteRenderer* dot : points) dot->sprite = sprites[size_t(layer)];
}

}  // namespace mf
