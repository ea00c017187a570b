// The orthographic camera: which part of the world fills the screen.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render.h"

namespace eng {

// Looks along +z from its object's world position (the game keeps it at z = -70); only
// the position counts, the camera never turns. Screen coordinates are pixels of the
// engine's screen, origin top-left, y down.
class Camera : public Component {
public:
    float halfHeight = 5;  // half the view height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float nearClipPlane = 0.3f;  // distances along +z from the camera
    float farClipPlane = 1000;

    // The explicitly set main camera while it is live, active and enabled; otherwise the
    // first such camera in creation order; null when there is none.
    static Camera* main();
    static void setMain(Camera* camera);  // null returns to the first-camera rule

    float pixelsPerUnit() const;
    Vec2 worldToScreen(Vec3 world) const;
    // The world point under a screen pixel, at world depth `z`.
    Vec3 screenToWorld(Vec2 screenPx, float z = 0) const;
    // The view onto a target of this pixel size (the engine's screen for the above).
    RenderView view(float widthPx, float heightPx) const;

    const char* typeName() const override { return "Camera"; }

protected:
    void onAttached() override;
};

}  // namespace eng
