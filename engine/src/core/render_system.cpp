#include <algorithm>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gfx.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace eng {

namespace {

// Live, enabled renderers on active objects, depth-first in scene order.
void collectRenderers(Object& o, std::vector<Renderer*>& out, bool timedOnly) {
    if (!o.alive() || !o.activeSelf()) return;
    for (auto& c : o.components())
        if (c->isRenderer() && c->alive() && c->enabled()) {
            auto* r = static_cast<Renderer*>(c.get());
            if (!timedOnly || r->timed()) out.push_back(r);
        }
    for (size_t i = 0; i < o.childCount(); ++i) collectRenderers(*o.child(i), out, timedOnly);
}

struct DrawItem {
    Renderer* renderer;
    int order;
    float z;
    uint64_t id;
    size_t seq;  // scene order: the last word between renderers of one object
};

bool drawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // further first
    if (a.id != b.id) return a.id < b.id;
    return a.seq < b.seq;
}

}  // namespace

struct RenderSystem::Impl {
    std::vector<Renderer*> renderers;      // scratch, refilled by every pass
    std::vector<Renderer*> afterSimulate;  // scratch of simulate()
    std::vector<Renderer*> timed;          // particles and trails, kept as they come and go
    std::vector<DrawItem> items;
    int drawn = 0, culled = 0;

    void collect(bool timedOnly = false) {
        renderers.clear();
        engine().forEachRoot([&](Object& root) { collectRenderers(root, renderers, timedOnly); });
    }
};

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}
RenderSystem::~RenderSystem() = default;

int RenderSystem::lastDrawn() const {
    return impl_->drawn;
}
int RenderSystem::lastCulled() const {
    return impl_->culled;
}

void Renderer::onAttached() {
    if (timed_) engine().render().addTimed(this);
}
void Renderer::onDetached() {
    if (timed_) engine().render().removeTimed(this);
}

void RenderSystem::addTimed(Renderer* r) {
    impl_->timed.push_back(r);
}
void RenderSystem::removeTimed(Renderer* r) {
    std::erase(impl_->timed, r);
}

void RenderSystem::simulate(float dt) {
    if (dt <= 0) return;  // a time scale of 0 freezes every effect
    // A registry instead of a walk of every object: only particles and trails live in
    // time. Copied first, since simulating may add or remove some.
    impl_->renderers = impl_->timed;
    std::vector<Renderer*>& after = impl_->afterSimulate;
    after.clear();
    for (Renderer* r : impl_->renderers) {
        if (!r->alive() || !r->isLive()) continue;
        r->simulate(dt);
        if (r->wantsAfterSimulate()) after.push_back(r);
    }
    // Only once everything has moved on can a parent tell whether its children are done.
    // Stop actions may destroy or hide objects: components are freed only at the end of
    // the frame, so the pointers hold, and each is asked again whether it still plays.
    for (Renderer* r : after)
        if (r->alive() && r->isLive()) r->afterSimulate();
}

void RenderSystem::draw(GfxDevice& gfx) {
    Impl& m = *impl_;
    m.drawn = m.culled = 0;
    gfx.clearClipRect();
    // A portrait game in a wide window draws in its frame only.
    Rect frame = engine().frameRect();
    const bool framed = frame.x > 0 && frame.w < float(gfx.width());
    if (framed)
        gfx.setClipRect(frame);
    else
        frame = {0, 0, float(gfx.width()), float(gfx.height())};
    if (Camera* cam = Camera::main()) {
        RenderView view = cam->view(frame.w, frame.h);
        view.origin = {frame.x, frame.y};
        gfx.fillRect(frame, cam->backgroundColor);
        Bounds2D visible = view.worldBounds();
        m.collect();
        m.items.clear();
        for (Renderer* r : m.renderers) {
            Bounds2D b;
            if (!r->worldBounds(b)) continue;  // nothing to draw
            float z = r->object()->position().z;
            if (!view.depthVisible(z) || !b.overlaps(visible)) {
                ++m.culled;
                continue;
            }
            m.items.push_back({r, r->drawOrder, z, r->object()->id(), m.items.size()});
        }
        std::sort(m.items.begin(), m.items.end(), drawsBefore);
        for (const DrawItem& it : m.items) it.renderer->draw(gfx, view);
        m.drawn = int(m.items.size());
    }
    engine().ui().draw(gfx, {frame.x, frame.y});
}

}  // namespace eng
