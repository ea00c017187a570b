#include "balls/ghost_effect.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "engine/tween.h"

namespace mf {

namespace {

// A fading afterimage is removed by its effect's fade step. Should the effect itself go
// (its object destroyed mid-fade), nothing would ever remove the afterimage: this watch
// removes it once its effect is gone, and otherwise looks again later.
void watchGhost(const eng::Ref<eng::SpriteRenderer>& ghost, const eng::Ref<ghostEffect>& owner,
                float every) {
    eng::SpriteRenderer* g = ghost.get();
    if (!g) return;
    eng::tw::delayedCall(
        every,
        [ghost, owner, every] {
            eng::SpriteRenderer* r = ghost.get();
            if (!r) return;
            if (!owner.get()) {
                eng::destroy(r->object());
                return;
            }
            watchGhost(ghost, owner, every);
        },
        g->object());
}

}  // namespace

void ghostEffect::onCreate() {
    sr = object()->get<eng::SpriteRenderer>();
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
    eng::Object* ghost = eng::Object::create("ghost");
    ghost->setPosition(object()->position());
    ghost->setLocalScale(object()->localScale());
    auto* r = ghost->add<eng::SpriteRenderer>();
    if (sr) r->sprite = sr->sprite;
    r->drawOrder = ghostSortingOrder;
    r->color = ghostColor;
    if (openFade) {
        ghostList.emplace_back(r);
        watchGhost(ghostList.back(), eng::Ref<ghostEffect>(this),
                   std::max(durationTime, 0.1f) + 0.1f);
    } else {
        eng::tw::delayedCall(
            durationTime, [ghost] { eng::destroy(ghost); }, ghost);
    }
}

void ghostEffect::Fade() {
    if (!openFade) return;
    float dt = eng::engine().time().deltaTime;
    float step = durationTime > 0 ? ghostColor.a / durationTime * dt : ghostColor.a;
    for (auto it = ghostList.begin(); it != ghostList.end();) {
        eng::SpriteRenderer* r = it->get();
        if (!r) {  // removed with its scene
            it = ghostList.erase(it);
            continue;
        }
        if (r->color.a <= 0) {
            eng::destroy(r->object());
            it = ghostList.erase(it);
            continue;
        }
        r->color.a -= step;
        ++it;
    }
}

}  // namespace mf
