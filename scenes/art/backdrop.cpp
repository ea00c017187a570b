/*
 * Puts a background picture behind the scene and sizes it to cover the camera's view.
 * createBackdrop only builds the object; size and centring come from fit, which needs a main
 * camera and a sprite and otherwise changes nothing.
 */
#include "scenes/art/backdrop.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "scenes/art/art.h"

namespace mf {

void screenBackdrop::fit() {
    eng::Camera* cam = eng::Camera::main();
    auto* look = gameObject()->get<eng::SpriteRenderer>();
    if (!cam || !look || !look->sprite) return;
    eng::Engine& e = eng::engine();
    float viewH = 2 * cam->orthographicSize;
    float viewW = viewH * float(e.screenWidth()) / float(std::max(1, e.screenHeight()));
    eng::Vec2 own = look->sprite->worldSize();
    // Cover, keeping the picture's shape; a little extra hides the edges.
    float s = 1.02f * std::max(viewW / own.x, viewH / own.y);
    // A 10 x 10 picture in a 5 x 10 view gets s = 1.02 and becomes 10.2 x 10.2, overlapping the
    // sides.
    look->size = eng::Vec2{own.x * s, own.y * s};
    eng::Vec3 c = cam->gameObject()->position();
    gameObject()->setPosition({c.x, c.y, kDepth});
}

eng::GameObject* createBackdrop(eng::GameObject* parent) {
    eng::GameObject* obj = eng::GameObject::create("background", parent);
    auto* look = obj->add<eng::SpriteRenderer>();
    look->sprite = art::get("bg/warm");
    look->sortingOrder = -1000;
    obj->add<screenBackdrop>();
    obj->setLocalPosition({0, 0, screenBackdrop::kDepth});
    return obj;
}

}  // namespace mf
