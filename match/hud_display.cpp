/*
 * Writes the player's record and the running score into the HUD's texts, level bar and tool
 * badges, and reads the same widgets back for the dump. The setters take level, drops and stock
 * from commonData::record() on each call, so they must run again after the record changes.
 * References that are unset or gone are passed over, while levelUp and setMaxScore are left to the
 * derived HUD.
 */
#include "match/hud_display.h"

#include "data/common_data.h"
#include "data/gold.h"
#include "platform/registry.h"

namespace mf {
namespace {

// Which of a tool's three badges shows, with the stock number when it is the stock.
nlohmann::ordered_json toolBadgeDump(const eng::Ref<eng::Object>& tool) {
    nlohmann::ordered_json j;
    j["badge"] = nullptr;
    eng::Object* t = tool.get();
    if (!t) return j;
    for (const char* badge : {"shengyu", "gold", "video"})
        if (eng::Object* b = t->find(badge); b && b->activeSelf()) j["badge"] = badge;
    if (eng::Object* num = t->find("shengyu/num"))
        if (auto* text = num->get<eng::UiText>()) j["num"] = text->text;
    return j;
}

}  // namespace

void hudDisplay::setText(const eng::Ref<eng::UiText>& t, std::string s) {
    if (eng::UiText* text = t.get()) text->text = std::move(s);
}

void hudDisplay::setChildActive(eng::Object* parent, const char* name, bool on) {
    if (eng::Object* c = parent->find(name)) c->setActive(on);
}

// `best` points to a member of gameData, so each HUD passes its own record field. The comparison
// is strict: equalling the best saves nothing. The record changes before setMaxScore, so a HUD
// that reads it there finds the new best.
void hudDisplay::showScore(int score, int gameData::*best) {
    setText(nowScore, std::to_string(score));
    if (score > commonData::record().*best) {
        commonData::change([score, best](gameData& r) { r.*best = score; });
        setMaxScore();
    }
}

void hudDisplay::showBest(int best, bool english) {
    const std::string prefix =
        english ? "<color=#5275ae>HIGHEST RECORD:</color>" : "<color=#5275ae>最高分数:</color>";
    setText(maxScore, prefix + "<color=#335799>" + std::to_string(best) + "</color>");
}

void hudDisplay::setLevel() {
    const int level = commonData::record().playerLevel;
    setText(nowLevel, std::to_string(level));
    setText(nextLevel, std::to_string(level + 1));
}

void hudDisplay::showDropCount() {
    // A count the record brought at or past the next level (the drop that reached it
    // raised the level at once): raised as the HUD first shows it.
    if (matchModel::levelUpDue(commonData::record().dropBallNums)) levelUp();
    // Comes after levelUp so that the bar is drawn from the count as it stands then.
    setBar();
}

// Ten drops fill 10 / 25 = 0.4 of the bar; without the float casts the integer division would give
// 0.
void hudDisplay::setBar() {
    if (eng::UiImage* b = bar.get())
        b->setFillAmount(float(commonData::record().dropBallNums) / float(kDropsPerLevel));
}

void hudDisplay::setTool() {
    const gameData& r = commonData::record();
    setToolNum(colorTool.get(), r.colorToolNum);
    setToolNum(boomTool.get(), r.boomToolNum);
}

// The three conditions exclude each other, so one badge is switched on and two off. The number is
// written only with stock left; at 0 the hidden text keeps its last value.
void hudDisplay::setToolNum(eng::Object* tool, int toolNum) {
    if (!tool) return;
    const bool stock = toolNum >= 1;
    const bool gold = !stock && enoughGold(kToolPrice);
    setChildActive(tool, "shengyu", stock);
    setChildActive(tool, "gold", gold);
    setChildActive(tool, "video", !stock && !gold);
    if (stock)
        if (eng::Object* num = tool->find("shengyu/num"))
            if (auto* t = num->get<eng::UiText>()) t->text = std::to_string(toolNum);
}

nlohmann::ordered_json hudDisplay::dumpDisplay() const {
    nlohmann::ordered_json j;
    j["active"] = object()->activeInTree();
    j["nowScore"] = dumpText(nowScore);
    j["maxScore"] = dumpText(maxScore);
    j["nowLevel"] = dumpText(nowLevel);
    j["nextLevel"] = dumpText(nextLevel);
    j["bar"] = bar ? bar->fillAmount() : 0.0f;
    j["colorTool"] = toolBadgeDump(colorTool);
    j["boomTool"] = toolBadgeDump(boomTool);
    return j;
}

}  // namespace mf
