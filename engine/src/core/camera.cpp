#include "engine/camera.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"

namespace eng {

namespace {

// Every camera ever attached, in creation order; dead ones are dropped when looked at.
// Cameras are few, so a list beats walking the scenes on every pointer event.
std::vector<Ref<Camera>>& cameras() {
    static std::vector<Ref<Camera>> list;
    return list;
}

Ref<Camera>& explicitMain() {
    static Ref<Camera> main;
    return main;
}

// A zero size would divide by zero; a tiny one still maps sensibly.
constexpr float kMinOrthographicSize = 1e-4f;

}  // namespace

void Camera::onAttached() {
    cameras().push_back(Ref<Camera>(this));
}

Camera* Camera::main() {
    if (Camera* c = explicitMain().get(); c && c->isLive()) return c;
    auto& list = cameras();
    std::erase_if(list, [](const Ref<Camera>& r) { return !r; });
    Camera* best = nullptr;
    for (auto& r : list) {
        Camera* c = r.get();
        if (!c->isLive()) continue;
        if (!best || c->object()->id() < best->object()->id()) best = c;
    }
    return best;
}

void Camera::setMain(Camera* camera) {
    explicitMain().reset(camera);
}

RenderView Camera::view(float widthPx, float heightPx) const {
    RenderView v;
    Vec3 p = object() ? object()->position() : Vec3{};
    v.center = p.xy();
    v.cameraZ = p.z;
    v.width = widthPx;
    v.height = heightPx;
    v.pixelsPerUnit = heightPx / (2 * std::max(halfHeight, kMinOrthographicSize));
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    return v;
}

float Camera::pixelsPerUnit() const {
    return view(float(engine().screenWidth()), float(engine().screenHeight())).pixelsPerUnit;
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    return view(float(engine().screenWidth()), float(engine().screenHeight())).toScreen(world);
}

Vec3 Camera::screenToWorld(Vec2 screenPx, float z) const {
    return view(float(engine().screenWidth()), float(engine().screenHeight())).toWorld(screenPx, z);
}

}  // namespace eng
