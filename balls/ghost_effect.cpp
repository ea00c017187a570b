/*
 * While openGhoseEffect is set, this leaves copies of the object's current sprite where it has
 * been. Each update runs DrawGhost, which makes a copy once spawnTimer reaches spawnTimeval, then
 * Fade. With openFade on, copies go into ghostList for Fade to dim and destroy; with it off, a
 * delayed call destroys each one after durationTime.
 */
#include "balls/ghost_effect.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "engine/tween.h"

namespace mf {

void ghostEffect::awake() {
    sr = gameObject()->get<eng::SpriteRenderer>();
}

void ghostEffect::update() {
    if (!openGhoseEffect) return;
    DrawGhost();
    Fade();
}

void ghostEffect::DrawGhost() {
    if (spawnTimer < spawnTimeval) {
        spawnTimer += eng::engine().time().deltaTime;
        return;
    }
    spawnTimer = 0;
    eng::GameObject* ghost = eng::GameObject::create("ghost");
    ghost->setPosition(gameObject()->position());
    ghost->setLocalScale(gameObject()->localScale());
    auto* r = ghost->add<eng::SpriteRenderer>();
    if (sr) r->sprite = sr->sprite;
    r->sortingOrder = ghostSortingOrder;
    r->color = ghostColor;
    if (openFade) {
        ghostList.emplace_back(r);
    } else {
        eng::tw::delayedCall(durationTime, [ghost] { eng::destroy(ghost); }, ghost);
    }
}

void ghostEffect::Fade() {
    if (!openFade) return;
    float dt = eng::engine().time().deltaTime;
    // Alpha 0.5 over 0.5 s with 0.02 s frames loses 0.02 a frame; a durationTime of zero or less
    // takes it all in one step.
    float step = durationTime > 0 ? ghostColor.a / durationTime * dt : ghostColor.a;
    for (auto it = ghostList.begin(); it != ghostList.end();) {
        eng::SpriteRenderer* r = it->get();
        if (!r) {  // removed with its scene
            it = ghostList.erase(it);
            continue;
        }
        if (r->color.a <= 0) {
            eng::destroy(r->gameObject());
            it = ghostList.erase(it);
            continue;
        }
        r->color.a -= step;
        ++it;
    }
}

}  // namespace mf
