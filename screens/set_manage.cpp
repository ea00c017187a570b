/*
 * Runs the settings screen, whose two switches write to the saved record as soon as they are
 * pressed. A click reads the old value, stores the opposite, reports it and then redraws the
 * switch from the record, so the picture follows what was stored. Without a loaded record the
 * clicks do nothing. Closing unloads the scene that holds the screen and deletes the banner page
 * added in start().
 */
#include "screens/set_manage.h"

#include <string>

#include "data/common_data.h"
#include "engine/engine.h"
#include "engine/ui_image.h"
#include "match/game_manage.h"
#include "platform/common_fun.h"
#include "platform/mini_manage.h"
#include "platform/registry.h"
#include "screens/language_manage.h"

namespace mf {
namespace {

std::string levelText() {
    return commonData::loaded() ? std::to_string(commonData::loaded()->level) : "0";
}

void reportButton(const char* button) {
    miniManage::ReportButtonEvent("set", button, "0", levelText(), "noraml");
}

void buttonSound() {
    commonFun::soundManage(commonFun::m_audioTypes.button);
}

}  // namespace

void setManage::start() {
    setSoundUI();
    setVibrateUI();
    miniManage::addBannerPage();
    miniManage::ReportPageEvent("set", "0", levelText(), "noraml");
}

// The language index picks the picture, so it must be 0 or 1 to stay inside both arrays. A missing
// button or image leaves the screen as it is.
void setManage::showSwitch(eng::Button* button, bool on) {
    if (!button) return;
    eng::UiImage* image = button->object()->get<eng::UiImage>();
    if (!image) return;
    size_t i = size_t(LanguageManage::languageIndex());
    image->sprite = on ? onSprites[i] : offSprites[i];
}

void setManage::setSoundUI() {
    if (const gameData* r = commonData::loaded()) showSwitch(soundSwitch.get(), r->sound);
}

void setManage::setVibrateUI() {
    if (const gameData* r = commonData::loaded()) showSwitch(vibrateSwitch.get(), r->vibrate);
}

void setManage::onSoundClick() {
    const gameData* data = commonData::loaded();
    if (!data) return;
    if (data->sound) {
        // The branch was chosen from the old value, and data is not read again after the change.
        // This path plays no click sound.
        commonData::change([](gameData& d) { d.sound = false; });
        reportButton("set_soundOff");
        if (gameManage* game = gameManage::instance.get()) game->turnOffMusic();
    } else {
        reportButton("set_soundOn");
        commonData::change([](gameData& d) { d.sound = true; });
        buttonSound();  // heard: sound is on again
        if (gameManage* game = gameManage::instance.get()) game->turnOnMusic();
    }
    setSoundUI();
}

void setManage::onVibrateClick() {
    const gameData* data = commonData::loaded();
    if (!data) return;
    if (data->vibrate) {
        commonData::change([](gameData& d) { d.vibrate = false; });
        reportButton("set_vibrateOff");
    } else {
        commonData::change([](gameData& d) { d.vibrate = true; });
        reportButton("set_vibrateOn");
        miniManage::Vibrate(true, 0);  // a sample of what is now switched on
    }
    // Played whichever way the switch went, unlike the sound switch, which clicks only when turned
    // on.
    buttonSound();
    setVibrateUI();
}

void setManage::onCloseClick() {
    buttonSound();
    reportButton("set_close");
    // Unloads by the name of the scene that owns this object, so no scene name is fixed here.
    if (eng::Scene* own = object()->scene()) eng::engine().scenes().unloadSceneAsync(own->name());
    miniManage::deleteBannerPage();
}

namespace {

// Which picture a switch shows: {"state": "on"|"off", "lang": "zh"|"en"}, or null.
nlohmann::ordered_json switchLook(const setManage& m, const eng::Button* button) {
    if (!button) return nullptr;
    const eng::UiImage* image = button->object()->get<eng::UiImage>();
    if (!image) return nullptr;
    static const char* kLang[2] = {"zh", "en"};
    for (size_t i = 0; i < 2; ++i) {
        // The look is recognised by comparing sprite pointers with both tables. The null test
        // matters: an empty image would otherwise match an unset table entry and be dumped as a
        // real state.
        if (image->sprite && image->sprite == m.onSprites[i])
            return {{"state", "on"}, {"lang", kLang[i]}};
        if (image->sprite && image->sprite == m.offSprites[i])
            return {{"state", "off"}, {"lang", kLang[i]}};
    }
    return nullptr;
}

RegisterScreenDump dump("setManage", []() -> nlohmann::ordered_json {
    setManage* m = setManage::instance.get();
    if (!m) return nullptr;
    return {{"active", m->object()->activeInTree()},
            {"soundSwitch", switchLook(*m, m->soundSwitch.get())},
            {"vibrateSwitch", switchLook(*m, m->vibrateSwitch.get())}};
});

}  // namespace

}  // namespace mf
