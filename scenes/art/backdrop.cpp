#include "scenes/art/backdrop.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "scenes/art/art.h"

namespace mf {

void screenBackdrop::fit() {
    eng::Camera* cam = eng::Camera::main();
    auto* look = object()->get<eng::SpriteRenderer>();
    if (!cam || !look || !look->sprite) return;
    eng::Engine& e = eng::engine();
    float viewH = 2 * cam->halfHeight;
    float viewW = viewH * float(e.screenWidth()) / float(std::max(1, e.screenHeight()));
    eng::Vec2 own = look->sprite->worldSize();
    // Cover, keeping the picture's shape; a little extra hides the edges.
    float s = kCover * std::max(viewW / own.x, viewH / own.y);
    look->size = eng::Vec2{own.x * s, own.y * s};
    eng::Vec3 c = cam->object()->position();
    object()->setPosition({c.x, c.y, kDepth});
}

eng::Object* createBackdrop(eng::Object* parent) {
    eng::Object* obj = eng::Object::create("background", parent);
    auto* look = obj->add<eng::SpriteRenderer>();
    look->sprite = art::get("bg/warm");
    look->drawOrder = -1000;
    auto* backdrop = obj->add<screenBackdrop>();
    obj->setLocalPosition({0, 0, screenBackdrop::kDepth});
    // Sized at once: a scene's first picture may come before its first start pass.
    backdrop->fit();
    return obj;
}

}  // namespace mf
