// What the match HUD and the dragon HUD share: the score and level texts, the 25-drop
// level bar, the two tool badges, their rules and their dump. Each face adds its own
// best score, level-up and input.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "data/game_data.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "match/match_model.h"

namespace mf {

class hudDisplay : public eng::Component {
public:
    // Drops per player level (the model's rule), and the price of either tool in gold.
    static constexpr int kDropsPerLevel = matchModel::kDropsPerLevel;
    static constexpr int kToolPrice = 500;

    // Set by the scene.
    eng::Ref<eng::UiText> nowLevel;
    eng::Ref<eng::UiText> nextLevel;
    eng::Ref<eng::UiText> maxScore;  // rich text
    eng::Ref<eng::UiText> nowScore;
    eng::Ref<eng::Object> colorTool;  // children "shengyu" (with "num"), "gold", "video"
    eng::Ref<eng::Object> boomTool;
    eng::Ref<eng::UiImage> bar;  // filled, 0..1

    void setLevel();
    // Fills the bar with the drops towards the next level.
    void setBar();
    // As the HUD first shows: levels up when the record's drops already reach a level
    // (matchModel::levelUpDue), then fills the bar.
    void showDropCount();
    void setTool();
    // The stock badge with its number while any is left; else the gold badge when the
    // balance covers the price, else the video badge.
    void setToolNum(eng::Object* tool, int toolNum);

    // The driver's view: score and level texts, the bar and the badge each tool shows.
    nlohmann::ordered_json dumpDisplay() const;

protected:
    virtual void levelUp() = 0;
    virtual void setMaxScore() = 0;
    // Shows `score`; one past `best` becomes the new best, is saved and shown.
    void showScore(int score, int gameData::*best);
    // The best score's rich text, its label in English or Chinese.
    void showBest(int best, bool english);

    static void setText(const eng::Ref<eng::UiText>& t, std::string s);
    static void setChildActive(eng::Object* parent, const char* name, bool on);
};

}  // namespace mf
