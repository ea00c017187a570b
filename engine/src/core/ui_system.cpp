#include <algorithm>

#include "engine/engine.h"
#include "engine/gfx.h"
#include "engine/ui.h"
#include "engine/ui_appear.h"
#include "ui_frame.h"

namespace eng {

struct UiSystem::Impl {
    Ref<PointerReceiver> pressed;
};

UiSystem::UiSystem() : impl_(std::make_unique<Impl>()) {}
UiSystem::~UiSystem() = default;

namespace {

// Loaded scenes in load order, then the objects that survive scene loads.
size_t sceneRank(const Object& obj) {
    const auto& scenes = engine().scenes().scenes();
    const Scene* s = obj.scene();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].get() == s) return i;
    return scenes.size();
}

template <class Fn>
void forEachGraphic(Object& obj, Fn&& fn) {
    for (const auto& c : obj.components())
        if (auto* g = dynamic_cast<UiGraphic*>(c.get()); g && g->alive() && g->enabled()) fn(*g);
}

PointerReceiver* receiverOn(Object& obj) {
    for (const auto& c : obj.components())
        if (auto* r = dynamic_cast<PointerReceiver*>(c.get()); r && r->alive() && r->enabled())
            return r;
    return nullptr;
}

// How buttons make their target graphics look this frame.
struct ButtonLooks {
    std::vector<std::pair<const UiGraphic*, Color>> tints;
    std::vector<std::pair<const Object*, float>> scales;

    ButtonLooks() {
        for (Button* b : engine().findAll<Button>()) {
            UiGraphic* g = b->target();
            if (!g || !b->enabled() || b->transition != Button::Transition::ScaleAndTint) continue;
            if (!b->interactable) tints.push_back({g, b->disabledColor});
            if (b->isPressed()) scales.push_back({g->object(), b->pressedScale});
        }
    }
    Color tintOf(const UiGraphic* g) const {
        Color t;
        for (auto& [graphic, c] : tints)
            if (graphic == g) t = t * c;
        return t;
    }
    float scaleOf(const Object* o) const {
        float s = 1;
        for (auto& [obj, k] : scales)
            if (obj == o) s *= k;
        return s;
    }
};

Canvas& defaultCanvas() {
    static Canvas* c = new Canvas;  // settings only, never attached
    return *c;
}

}  // namespace

std::vector<Canvas*> UiSystem::canvases() const {
    struct Entry {
        Canvas* canvas;
        int order;
        size_t scene;
        uint64_t id;
    };
    std::vector<Entry> entries;
    for (Canvas* c : engine().findAll<Canvas>())
        if (c->enabled())
            entries.push_back({c, c->drawOrder, sceneRank(*c->object()), c->object()->id()});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.scene != b.scene) return a.scene < b.scene;
        return a.id < b.id;
    });
    std::vector<Canvas*> out;
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

UiGraphic* UiSystem::raycast(Vec2 px) const {
    UiGraphic* top = nullptr;  // the last one drawn under the point
    for (Canvas* c : canvases()) {
        walkCanvas(*c, [&](Object& obj, UiFrame& f) {
            if (!f.toScreen.invertible()) return;
            Vec2 local = f.toScreen.inverse().apply(px);
            forEachGraphic(obj, [&](UiGraphic& g) {
                if (g.takesPointer && g.hitTest(local, f.rect)) top = &g;
            });
        });
    }
    return top;
}

PointerReceiver* UiSystem::receiverAt(Vec2 px) const {
    UiGraphic* hit = raycast(px);
    if (!hit) return nullptr;
    for (Object* o = hit->object(); o; o = o->parent()) {
        if (PointerReceiver* r = receiverOn(*o)) return r;
        if (o->get<Canvas>()) break;  // receivers above the canvas are not part of its UI
    }
    return nullptr;
}

PointerReceiver* UiSystem::pressedReceiver() const {
    return impl_->pressed.get();
}

void UiSystem::cancelPress() {
    PointerReceiver* r = impl_->pressed.get();
    impl_->pressed.reset();
    if (r) r->pointerCancel();
}

void UiSystem::dispatch(const PointerEvent& e) {
    if (e.phase == PointerPhase::Down) {
        cancelPress();  // a press whose release never came
        PointerReceiver* r = receiverAt(e.position);
        impl_->pressed.reset(r);
        if (r) r->pointerDown(e.position);
        return;
    }
    PointerReceiver* r = impl_->pressed.get();
    if (!r) return;
    if (!r->isLive()) {
        cancelPress();
        return;
    }
    bool over = receiverAt(e.position) == r;
    if (e.phase == PointerPhase::Move) {
        r->pointerMove(e.position, over);
        return;
    }
    impl_->pressed.reset();
    r->pointerUp(e.position, over);
}

void UiSystem::draw(GfxDevice& gfx, Vec2 origin) {
    ButtonLooks looks;
    // Entrances still playing: few or none, so a graphic looks up its ancestors in them.
    std::vector<const UiAppear*> appearing;
    for (UiAppear* a : engine().findAll<UiAppear>())
        if (a->enabled() && a->playing()) appearing.push_back(a);
    auto fadeOf = [&](const Object& obj) {
        float alpha = 1;
        if (appearing.empty()) return alpha;
        for (const Object* o = &obj; o; o = o->parent())
            for (const UiAppear* a : appearing)
                if (a->object() == o) alpha *= a->drawAlpha();
        return alpha;
    };
    // A portrait frame in a wider window clips the UI to itself, but for the overlays that
    // cover the window.
    const Rect frame = engine().frameRect();
    const bool framed = frame.x > 0 && frame.w < float(gfx.width());
    for (Canvas* c : canvases()) {
        walkCanvas(
            *c,
            [&](Object& obj, UiFrame& f) {
                const bool unclipped = framed && f.coversWindow;
                if (float s = looks.scaleOf(&obj); s != 1)
                    f.toScreen = f.toScreen * Affine2D::scaling(s);  // about the pivot
                for (const UiAppear* a : appearing)
                    if (a->object() == &obj)
                        f.toScreen = f.toScreen * Affine2D::scaling(a->drawScale());
                const float alpha = fadeOf(obj);
                forEachGraphic(obj, [&](UiGraphic& g) {
                    Color tint = looks.tintOf(&g);
                    tint.a *= alpha;
                    if (unclipped) gfx.clearClipRect();
                    g.drawUi(gfx, UiDrawContext{f.toScreen, f.rect, tint});
                    if (unclipped) gfx.setClipRect(frame);
                });
            },
            origin);
    }
}

float UiSystem::canvasScale() const {
    std::vector<Canvas*> cs = canvases();
    return (cs.empty() ? defaultCanvas() : *cs.front()).scaleFactor();
}

Vec2 UiSystem::canvasToScreen(Vec2 p) const {
    std::vector<Canvas*> cs = canvases();
    return canvasFrame(cs.empty() ? defaultCanvas() : *cs.front()).toScreen.apply(p);
}

Vec2 UiSystem::screenToCanvas(Vec2 px) const {
    std::vector<Canvas*> cs = canvases();
    return canvasFrame(cs.empty() ? defaultCanvas() : *cs.front()).toScreen.inverse().apply(px);
}

std::vector<Button*> UiSystem::buttonsBoundTo(const std::string& handler) {
    std::vector<Button*> out;
    for (Button* b : engine().findAll<Button>())
        if (b->handler == handler && b->canClick()) out.push_back(b);
    std::stable_sort(out.begin(), out.end(),
                     [](Button* a, Button* b) { return a->object()->id() < b->object()->id(); });
    return out;
}

}  // namespace eng
