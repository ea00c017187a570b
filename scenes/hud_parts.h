// The parts both HUD scenes build alike ("mainScene" and "dragonScene"): the canvas
// order, the score plate, and the bottom row of the two tools and the level bar.
#pragma once

#include <functional>

#include "engine/object.h"
#include "engine/ui_image.h"
#include "match/hud_display.h"

namespace mf::hud_parts {

// Under the start scene's canvases, so the gold wallet stays usable over a HUD.
inline constexpr int kHudOrder = -5;

// One line of the score plate; its font shrinks to fit down to minSize.
struct scoreLine {
    float size;
    float minSize;
    eng::Vec2 pos;
    eng::Vec2 box;
};

// Where a face puts its score plate (from the top edge) and how large it draws it.
struct scorePlateLayout {
    eng::Vec2 pos;
    eng::Vec2 size;
    const char* scoreText;  // shown until the HUD fills it in
    scoreLine now;          // the score
    scoreLine best;         // under it, the best score in rich text
};

// How much the score plate grows (width, height) where the readable text floor raises its
// best-score line above its design size.
eng::Vec2 scorePlateGrowth(const scoreLine& best);

// The score plate: the score, and under it the best score. Sets the HUD's two texts.
eng::UiImage* buildScorePlate(eng::Object* root, hudDisplay* hud, const scorePlateLayout& l);

// How one face builds its bottom row.
struct bottomRow {
    // The texts the stock number and the level badges show until the HUD fills them in.
    const char* stockText;
    const char* levelText;
    // Called with each tool's picture as soon as it exists, before its badges (the match
    // HUD makes it a button); null leaves the tools as pictures.
    std::function<void(eng::UiImage* face, bool colorTool)> onTool;
};

// The bottom row, raised above the ad banner on screens that show one: the colour-ball
// tool on the left, the bomb on the right, the level bar between them. Sets the HUD's
// tools, bar and level texts.
eng::Object* buildBottomRow(eng::Object* root, hudDisplay* hud, const bottomRow& row);

}  // namespace mf::hud_parts
