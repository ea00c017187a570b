/*
 * Builds a playable physics scene in code: a camera, a three-sided box open at the top, a row of
 * starting balls and a full-screen tap area. Registration hands the scene loader a builder
 * function, which creates the objects and paints the ball pictures. Starting balls and taps both
 * go through the dropper component, so they share one size, picture and clamping rule.
 */
#include "scenes/demo_scene.h"

#include <string>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "engine/painter.h"
#include "engine/physics.h"
#include "engine/pointer_area.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"

namespace mf {

namespace {

using namespace eng;

constexpr float kBoxHalfWidth = 3.0f;
constexpr float kFloorY = -4.6f;

SpritePtr ballFace(int n, Color c) {
    Image img(128, 128);
    Painter p(img);
    // The gradient centre sits off the disc's centre and fades to 60% of the colour, so the flat
    // disc reads as a lit ball.
    p.fillCircle({64, 64}, 63,
                 Paint::radial({48, 44}, 80, c, Color{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f}));
    TextStyle st;
    st.sizePx = n < 100 ? 54 : 40;
    st.align = kAlignCenter;
    st.fill = Color{1, 1, 1, 1};
    st.outlineWidth = 3;
    st.outlineColor = Color{0, 0, 0, 0.35f};
    p.drawText(std::to_string(n), {64, 64}, st);
    return Sprite::make("demo_ball_" + std::to_string(n), std::move(img), 128);
}

SpritePtr solid(Color c) {
    Image img(8, 8);
    Painter p(img);
    p.clear(c);
    return Sprite::make("demo_solid", std::move(img), 8);
}

// A wall gets a shape but no Body, unlike the balls; pos is its centre, and the picture is sized
// to match the collision box.
void wall(Object* parent, const char* name, Vec2 pos, Vec2 size, const SpritePtr& look) {
    Object* w = Object::create(name, parent);
    w->setLocalPosition({pos.x, pos.y, 0});
    w->add<BoxShape>()->setSize(size);
    auto* r = w->add<SpriteRenderer>();
    r->sprite = look;
    r->size = size;
}

// Drops a ball where the player taps, inside the box.
struct DemoDropper : Component {
    // Indexed by the size step in drop(), so it needs six entries before the first ball falls.
    std::vector<SpritePtr> faces;
    int dropped = 0;
    const char* typeName() const override { return "DemoDropper"; }

    void drop(float x) {
        int i = eng::rng().range(0, 6);
        Object* b = Object::create("ball" + std::to_string(++dropped));
        // Step 0 gives a ball 0.6 across and step 5 one of 1.1. For the latter r is 0.55, so x is
        // held within ±2.45 and the ball starts clear of the walls.
        float s = 0.6f + 0.1f * float(i);
        float r = 0.5f * s;
        b->setLocalPosition({std::clamp(x, -kBoxHalfWidth + r, kBoxHalfWidth - r), 3.0f, 0});
        b->setLocalScale({s, s, s});
        b->add<Body>();
        b->add<CircleShape>()->setRadius(0.5f);
        auto* m = b->add<MeshRenderer>();
        m->material().texture = faces[size_t(i)];
    }
    void start() override {
        // Twelve balls, 0.4 apart, from x = -2.2 to 2.2.
        for (int k = 0; k < 12; ++k) drop(-2.2f + 0.4f * float(k));
    }
};

void buildDemo(Scene&) {
    Object* cam = Object::create("Main Camera");
    cam->setLocalPosition({0, 0, -70});
    auto* camera = cam->add<Camera>();
    camera->halfHeight = 6.6f;
    camera->backgroundColor = Color::bytes(250, 236, 214);

    SpritePtr wood = solid(Color::bytes(164, 112, 74));
    Object* box = Object::create("box");
    // Centres are shifted by half the 0.4 thickness, which puts the inner faces exactly at kFloorY
    // and ±kBoxHalfWidth.
    wall(box, "floor", {0, kFloorY - 0.2f}, {2 * kBoxHalfWidth + 0.8f, 0.4f}, wood);
    wall(box, "left", {-kBoxHalfWidth - 0.2f, -0.8f}, {0.4f, 8}, wood);
    wall(box, "right", {kBoxHalfWidth + 0.2f, -0.8f}, {0.4f, 8}, wood);

    auto* dropper = Object::create("dropper")->add<DemoDropper>();
    const Color colors[] = {Color::bytes(170, 31, 55),  Color::bytes(186, 120, 28),
                            Color::bytes(114, 154, 15), Color::bytes(14, 107, 186),
                            Color::bytes(37, 63, 162),  Color::bytes(143, 44, 137)};
    const int values[] = {2, 4, 8, 16, 32, 64};
    // Filled after the component is added, so this relies on start() running later.
    for (int i = 0; i < 6; ++i) dropper->faces.push_back(ballFace(values[i], colors[i]));

    Object* ui = Object::create("Canvas");
    ui->add<Canvas>();
    ui->add<UiRect>()->stretch();
    Object* area = Object::create("playArea", ui);
    area->add<UiRect>()->stretch();
    auto* img = area->add<UiImage>();
    img->color = Color{0, 0, 0, 0};
    auto* pa = area->add<PointerArea>();
    Ref<DemoDropper> d(dropper);
    // Only the tap's x counts, as drop() fixes the height. The Ref lets the callback notice a
    // destroyed dropper.
    pa->onUp = [d](Vec2 px) {
        if (!d) return;
        Camera* c = Camera::main();
        if (c) d->drop(c->screenToWorld(px).x);
    };
    Object* title = Object::create("title", ui);
    auto* rt = title->add<UiRect>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->rectSize = {0, 120};
    title->setLocalPosition({0, -40, 0});
    auto* t = title->add<UiText>();
    t->text = "mergefall engine demo — <color=#d04030>tap</color> to drop a ball";
    t->fontSize = 34;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::bytes(80, 60, 40);
}

}  // namespace

void registerDemoScene(SceneLoader& scenes) {
    scenes.registerScene(kDemoScene, buildDemo);
}

}  // namespace mf
