// Pictures and layout helpers of the screens around a stage: the match HUD, pause, fail,
// win and level-up. Pictures are painted on first use into the shared sprite cache under
// "screens/..." names; the helpers build UI objects in canvas units (750 × 1334 design).
#pragma once

#include <functional>
#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace mf::screens_art {

// --- palette ---------------------------------------------------------------------------
inline constexpr eng::Color kInk = eng::Color::bytes(92, 64, 51);          // warm brown text
inline constexpr eng::Color kCream = eng::Color::bytes(255, 249, 238);
inline constexpr eng::Color kScoreBlue = eng::Color::bytes(51, 87, 153);   // #335799
inline constexpr eng::Color kLabelBlue = eng::Color::bytes(82, 117, 174);  // #5275ae
inline constexpr eng::Color kDim{0.08f, 0.05f, 0.12f, 0.62f};

enum class Tone { green, orange, blue, red, gray, purple };
eng::Color toneColor(Tone t);

// --- pictures (cached by name) -----------------------------------------------------------
// Sliced: a pill button; border kButtonBorder sprite pixels.
eng::SpritePtr button(Tone t);
inline constexpr float kButtonBorder = 100;
// Sliced: the cream panel with its orange rim; border kPanelBorder sprite pixels.
eng::SpritePtr panel();
inline constexpr float kPanelBorder = 110;
// Sliced: a soft inset well inside a panel (score lines).
eng::SpritePtr well();
inline constexpr float kWellBorder = 60;
// The title ribbon of a panel.
eng::SpritePtr ribbon(Tone t);
// Round icon buttons of the HUD and the screens.
eng::SpritePtr roundButton(Tone t);
// White icons drawn on buttons: "pause", "close", "video", "home", "replay", "next",
// "share", "store", "play", "check".
eng::SpritePtr icon(const std::string& name);
eng::SpritePtr coin();
eng::SpritePtr star(bool lit);
eng::SpritePtr rays();  // soft light rays behind a reward

// HUD pictures.
eng::SpritePtr toolColorBall();
eng::SpritePtr toolBomb();
eng::SpritePtr badgeStock();  // red disc for the stock number
eng::SpritePtr badgePill(Tone t);
eng::SpritePtr barTrack();  // sliced
inline constexpr float kBarTrackBorder = 36;
eng::SpritePtr barFill();
eng::SpritePtr levelBadge(bool next);
eng::SpritePtr scorePlate();  // sliced
inline constexpr float kScorePlateBorder = 60;

// Level-up pictures. The plate is painted with its title, in both languages.
eng::SpritePtr levelUpPlate(bool reward, bool english);
eng::SpritePtr levelUpPanel();  // with the round window the reward ball shows through
eng::SpritePtr levelUpBadge();  // the level number's background, covers the window
eng::SpritePtr rewardBackdrop();  // world sprite behind the reward ball
eng::SpritePtr whitePixel();

// The level-up panel's size and its round window, in canvas units from the panel centre.
inline constexpr eng::Vec2 kLevelUpPanelSize{620, 760};
inline constexpr eng::Vec2 kLevelUpWindowCenter{0, 40};
inline constexpr float kLevelUpWindowRadius = 130;

// --- UI building ----------------------------------------------------------------------------
struct Place {
    eng::Vec2 anchor{0.5f, 0.5f};  // anchorMin = anchorMax
    eng::Vec2 pos{0, 0};           // anchored position of the pivot
    eng::Vec2 size{100, 100};
    eng::Vec2 pivot{0.5f, 0.5f};
};

eng::GameObject* node(const std::string& name, eng::GameObject* parent, const Place& p);
// A node stretched over its parent.
eng::GameObject* fill(const std::string& name, eng::GameObject* parent);
eng::UiImage* image(const std::string& name, eng::GameObject* parent, const Place& p,
                    eng::SpritePtr sprite, bool raycast = false);
eng::UiImage* sliced(const std::string& name, eng::GameObject* parent, const Place& p,
                     eng::SpritePtr sprite, float border);
struct TextLook {
    float size = 36;
    eng::Color color = kInk;
    eng::TextAnchor align = eng::TextAnchor::MiddleCenter;
    float outline = 0;  // canvas units
    eng::Color outlineColor{0, 0, 0, 0.35f};
    bool shadow = false;
};
eng::UiText* text(const std::string& name, eng::GameObject* parent, const Place& p,
                  const std::string& s, const TextLook& look);
// A full-screen dimmer that also takes every press meant for what lies below.
eng::UiImage* dimmer(eng::GameObject* canvasRoot);

// A pill button with a white label (and an optional icon on its left), bound to
// `handler` ("class.handler") and calling `onClick`.
eng::Button* labelButton(const std::string& name, eng::GameObject* parent, const Place& p,
                         Tone tone, const std::string& label, const std::string& iconName,
                         const std::string& handler, std::function<void()> onClick);
// A round button showing one icon.
eng::Button* iconButton(const std::string& name, eng::GameObject* parent, const Place& p,
                        Tone tone, const std::string& iconName, const std::string& handler,
                        std::function<void()> onClick);

// A root canvas object for one screen, drawn above canvases of lower order.
eng::GameObject* canvasRoot(const std::string& name, int sortingOrder);

// English or Chinese text by the device language.
std::string tr(const char* english, const char* chinese);

}  // namespace mf::screens_art
