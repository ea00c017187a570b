// The dragon HUD of "dragonScene": filled in once when it first shows (score, best dragon
// score, player level, the 25-drop bar and the two tool badges) and never refreshed.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace mf {

class dragonMainManage : public eng::Component {
public:
    static inline eng::Ref<dragonMainManage> instance;

    // Drops per player level, and the price of either tool in gold.
    static constexpr int kDropsPerLevel = 25;
    static constexpr int kToolPrice = 500;

    // Set by the scene.
    eng::Ref<eng::UiText> nowLevel;
    eng::Ref<eng::UiText> nextLevel;
    eng::Ref<eng::UiText> maxScore;  // rich text
    eng::Ref<eng::UiText> nowScore;
    eng::Ref<eng::Object> colorTool;  // children "shengyu" (with "num"), "gold", "video"
    eng::Ref<eng::Object> boomTool;
    eng::Ref<eng::UiImage> bar;  // filled, 0..1

    const char* typeName() const override { return "dragonMainManage"; }

    void setNowScore();
    void setMaxScore();
    void setLevel();
    void setBar();
    void setTool();
    void setToolNum(eng::Object* tool, int toolNum);

protected:
    void awake() override;
    void start() override;

private:
    void levelUp();
};

}  // namespace mf
