#include <algorithm>

#include "engine/engine.h"
#include "engine/gfx.h"
#include "engine/ui.h"
#include "engine/ui_appear.h"
#include "ui_frame.h"

namespace eng {

// What a press looks through, kept while the tree is unchanged (Object::treeEpoch(): any
// create, destroy, activation, reparenting, reorder, enable or new component), as physics
// keeps its pairs: each canvas's objects in walk order with their graphics and receiver,
// so a pointer move only lays the frames out again (positions move without a tree change).
struct UiNode {
    Object* obj = nullptr;
    int parent = -1;  // index in the canvas's nodes; -1 for the canvas's own object
    std::vector<UiGraphic*> graphics;
    PointerReceiver* receiver = nullptr;
};
struct UiCanvasNodes {
    Canvas* canvas = nullptr;
    std::vector<UiNode> nodes;
};

struct UiSystem::Impl {
    Ref<PointerReceiver> pressed;
    uint64_t canvasesEpoch = ~0ull;
    std::vector<Canvas*> canvases;  // every live canvas active in the tree, unsorted
    uint64_t nodesEpoch = ~0ull;
    std::vector<UiCanvasNodes> nodes;  // per live canvas, in the order of `canvases`

    const std::vector<Canvas*>& allCanvases();
    const std::vector<UiCanvasNodes>& canvasNodes();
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

void collectNodes(Object& obj, int parent, std::vector<UiNode>& out) {
    UiNode n;
    n.obj = &obj;
    n.parent = parent;
    forEachGraphic(obj, [&](UiGraphic& g) { n.graphics.push_back(&g); });
    n.receiver = receiverOn(obj);
    const int self = int(out.size());
    out.push_back(std::move(n));
    for (size_t i = 0; i < obj.childCount(); ++i) {
        Object* ch = obj.child(i);
        if (!ch->alive() || !ch->activeSelf() || ch->get<Canvas>()) continue;
        collectNodes(*ch, self, out);
    }
}

Canvas& defaultCanvas() {
    static Canvas* c = new Canvas;  // settings only, never attached
    return *c;
}

}  // namespace

const std::vector<Canvas*>& UiSystem::Impl::allCanvases() {
    if (canvasesEpoch != Object::treeEpoch()) {
        canvases = engine().findAll<Canvas>();
        canvasesEpoch = Object::treeEpoch();
    }
    return canvases;
}

const std::vector<UiCanvasNodes>& UiSystem::Impl::canvasNodes() {
    if (nodesEpoch != Object::treeEpoch()) {
        nodes.clear();
        for (Canvas* c : allCanvases()) {
            UiCanvasNodes cn;
            cn.canvas = c;
            if (c->object() && c->object()->alive()) collectNodes(*c->object(), -1, cn.nodes);
            nodes.push_back(std::move(cn));
        }
        nodesEpoch = Object::treeEpoch();
    }
    return nodes;
}

std::vector<Canvas*> UiSystem::canvases() const {
    struct Entry {
        Canvas* canvas;
        int order;
        size_t scene;
        uint64_t id;
    };
    std::vector<Entry> entries;
    for (Canvas* c : impl_->allCanvases())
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

namespace {

struct UiHit {
    UiGraphic* graphic = nullptr;
    const UiCanvasNodes* canvas = nullptr;
    int node = -1;
};

// The walk of walkCanvas over the kept nodes: the same frames, the same order.
UiHit raycastNodes(const std::vector<UiCanvasNodes>& all, const std::vector<Canvas*>& order,
                   Vec2 px) {
    UiHit top;  // the last one drawn under the point
    std::vector<UiFrame> frames;
    for (Canvas* c : order) {
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const UiCanvasNodes& cn) { return cn.canvas == c; });
        if (it == all.end() || it->nodes.empty()) continue;
        const std::vector<UiNode>& nodes = it->nodes;
        frames.resize(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const UiNode& n = nodes[i];
            frames[i] =
                n.parent < 0 ? canvasFrame(*c) : childFrame(frames[size_t(n.parent)], *n.obj);
            if (n.graphics.empty()) continue;
            const UiFrame& f = frames[i];
            if (!f.toScreen.invertible()) continue;
            Vec2 local = f.toScreen.inverse().apply(px);
            for (UiGraphic* g : n.graphics)
                if (g->takesPointer && g->hitTest(local, f.rect)) top = {g, &*it, int(i)};
        }
    }
    return top;
}

}  // namespace

UiGraphic* UiSystem::raycast(Vec2 px) const {
    const std::vector<UiCanvasNodes>& all = impl_->canvasNodes();
    return raycastNodes(all, canvases(), px).graphic;
}

PointerReceiver* UiSystem::receiverAt(Vec2 px) const {
    const std::vector<UiCanvasNodes>& all = impl_->canvasNodes();
    UiHit hit = raycastNodes(all, canvases(), px);
    if (!hit.graphic) return nullptr;
    // Up to the canvas's own object: receivers above it are not part of its UI.
    for (int i = hit.node; i >= 0; i = hit.canvas->nodes[size_t(i)].parent)
        if (PointerReceiver* r = hit.canvas->nodes[size_t(i)].receiver) return r;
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
