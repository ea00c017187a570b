// What the page's script (web/page/page.js) calls in the game: the pointer, keys, the page
// going to the background, the safe area. Every entry runs on the game's one thread,
// between two frames, as SDL's events would.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>

#include "app/dump.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/store.h"

extern "C" {

// A pointer event at canvas pixel (x, y): phase 0 down, 1 move, 2 up. The page has
// already chosen the pointer that counts (the first finger, or the mouse).
EMSCRIPTEN_KEEPALIVE void mf_web_pointer(int phase, float x, float y) {
    if (phase < 0 || phase > 2) return;
    const eng::Rect frame = eng::engine().frameRect();
    eng::engine().input().queuePointer(eng::PointerPhase(phase),
                                       eng::Vec2{x - frame.x, y - frame.y});
}

// A key by the engine's name: "left", "right", "space", "escape", "enter", "back".
EMSCRIPTEN_KEEPALIVE void mf_web_key(const char* name) {
    eng::engine().input().queueKey(name);
}

EMSCRIPTEN_KEEPALIVE void mf_web_hidden(int hidden) {
    if (hidden)
        eng::engine().enterBackground();
    else
        eng::engine().enterForeground();
}

// The page is being left: whatever is pending goes to storage now.
EMSCRIPTEN_KEEPALIVE void mf_web_flush() {
    eng::prefs().flush();
}

EMSCRIPTEN_KEEPALIVE int mf_web_has_scene(const char* name) {
    return eng::engine().scenes().getScene(name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int mf_web_in_match() {
    eng::SceneLoader& s = eng::engine().scenes();
    return s.getScene("mainScene") || s.getScene("dragonScene") ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void mf_web_safe_area(int top, int bottom) {
    eng::engine().setSafeArea(top, bottom);
}

// What the game holds as the screen's insets: 0 the top, 1 the bottom (the page's tests).
EMSCRIPTEN_KEEPALIVE int mf_web_safe_area_of(int bottom) {
    return bottom ? eng::engine().safeAreaBottom() : eng::engine().safeAreaTop();
}

// The page feeds the pointer itself (one finger owns the aim): SDL's own mouse and touch
// handlers on the canvas go, its keyboard stays.
EMSCRIPTEN_KEEPALIVE void mf_web_take_pointer() {
    const char* canvas = "#canvas";
    emscripten_set_mousedown_callback(canvas, nullptr, 1, nullptr);
    emscripten_set_mouseup_callback(canvas, nullptr, 1, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, 1, nullptr);
    emscripten_set_mouseenter_callback(canvas, nullptr, 1, nullptr);
    emscripten_set_mouseleave_callback(canvas, nullptr, 1, nullptr);
    emscripten_set_wheel_callback(canvas, nullptr, 1, nullptr);
    emscripten_set_touchstart_callback(canvas, nullptr, 1, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, 1, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, 1, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, 1, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, 1, nullptr);
}

// The driver's state snapshot, for the page's tests: JSON text the caller frees.
EMSCRIPTEN_KEEPALIVE char* mf_web_dump() {
    const std::string text =
        app::makeDump().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // extern "C"
