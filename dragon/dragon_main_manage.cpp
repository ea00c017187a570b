/*
 * Fills the dragon HUD from the saved player record and the running match. On start the score goes
 * first, since it may raise the stored best; the bar may in turn raise the level and rewrite the
 * level texts. Widgets are reached through references checked at each use, so one that is not
 * there is skipped.
 */
#include "dragon/dragon_main_manage.h"

#include <nlohmann/json.hpp>
#include <string>

#include "data/common_data.h"
#include "data/gold.h"
#include "dragon/dragon_game_manage.h"
#include "scenes/registry.h"
#include "screens/hud_dump.h"

namespace mf {

namespace {

void setText(const eng::Ref<eng::UiText>& t, std::string s) {
    if (eng::UiText* text = t.get()) text->text = std::move(s);
}

void setChildActive(eng::Object* parent, const char* name, bool on) {
    if (eng::Object* c = parent->find(name)) c->setActive(on);
}

}  // namespace

void dragonMainManage::awake() {
    instance.reset(this);
}

void dragonMainManage::start() {
    setNowScore();
    setMaxScore();
    setLevel();
    setBar();
    setTool();
}

// Without a live match the score counts as 0, which can't beat a stored best of 0 or more.
void dragonMainManage::setNowScore() {
    dragonGameManage* game = dragonGameManage::instance.get();
    int score = game ? game->score : 0;
    setText(nowScore, std::to_string(score));
    gameData& r = commonData::record();
    if (score > r.maxDragonScore) {
        // Stored before setMaxScore runs, because that reads the best score back from the record.
        r.maxDragonScore = score;
        commonData::saveData();
        setMaxScore();
    }
}

void dragonMainManage::setMaxScore() {
    setText(maxScore, "<color=#5275ae>最高分数:</color><color=#335799>" +
                          std::to_string(commonData::record().maxDragonScore) + "</color>");
}

void dragonMainManage::setLevel() {
    int level = commonData::record().playerLevel;
    setText(nowLevel, std::to_string(level));
    setText(nextLevel, std::to_string(level + 1));
}

void dragonMainManage::setBar() {
    // Runs before the fill is computed, so a full count shows as an empty bar: 25 drops become 0,
    // while 10 fill it to 0.4.
    if (commonData::record().dropBallNums >= kDropsPerLevel) levelUp();
    if (eng::UiImage* b = bar.get())
        b->setFillAmount(float(commonData::record().dropBallNums) / float(kDropsPerLevel));
}

void dragonMainManage::levelUp() {
    gameData& r = commonData::record();
    r.dropBallNums = 0;
    r.playerLevel += 1;
    setLevel();
    commonData::saveData();
}

void dragonMainManage::setTool() {
    const gameData& r = commonData::record();
    setToolNum(colorTool.get(), r.colorToolNum);
    setToolNum(boomTool.get(), r.boomToolNum);
}

// With none left, the badge offers gold if the balance covers the price, otherwise a video; with
// some left, only the count shows.
void dragonMainManage::setToolNum(eng::Object* tool, int toolNum) {
    if (!tool) return;
    if (toolNum <= 0) {
        bool affordable = enoughGold(kToolPrice);
        setChildActive(tool, "shengyu", false);
        setChildActive(tool, "gold", affordable);
        setChildActive(tool, "video", !affordable);
        return;
    }
    setChildActive(tool, "shengyu", true);
    if (eng::Object* num = tool->find("shengyu/num"))
        if (auto* text = num->get<eng::UiText>()) text->text = std::to_string(toolNum);
    setChildActive(tool, "gold", false);
    setChildActive(tool, "video", false);
}

namespace {

const RegisterScreenDump kDump("dragonMainManage", []() -> nlohmann::ordered_json {
    dragonMainManage* m = dragonMainManage::instance.get();
    // Without a live HUD the dump is JSON null.
    if (!m) return nullptr;
    return hudDump(*m);
});

}  // namespace

}  // namespace mf
