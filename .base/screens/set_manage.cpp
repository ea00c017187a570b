/*
 * Runs the settings screen. A press on a switch flips its flag in the record, reports the change,
 * applies it, saves and redraws the switch from the flag. Presses do nothing while no record is
 * loaded. start adds a banner page, and onCloseClick removes it along with the scene.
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
    return commonData::m_gameData ? std::to_string(commonData::m_gameData->level) : "0";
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

void setManage::showSwitch(eng::Button* button, bool on) {
    if (!button) return;
    eng::UiImage* image = button->object()->get<eng::UiImage>();
    if (!image) return;
    // The language index picks the slot in both sprite arrays, so it must be 0 or 1. With index 1
    // and the flag on, the image gets onSprites[1].
    size_t i = size_t(LanguageManage::languageIndex());
    image->sprite = on ? onSprites[i] : offSprites[i];
}

void setManage::setSoundUI() {
    if (commonData::m_gameData) showSwitch(soundSwitch.get(), commonData::m_gameData->sound);
}

void setManage::setVibrateUI() {
    if (commonData::m_gameData) showSwitch(vibrateSwitch.get(), commonData::m_gameData->vibrate);
}

void setManage::onSoundClick() {
    if (!commonData::m_gameData) return;
    gameData& data = *commonData::m_gameData;
    if (data.sound) {
        // This path plays no button sound; only switching sound on does.
        data.sound = false;
        reportButton("set_soundOff");
        if (gameManage* game = gameManage::instance.get()) game->turnOffMusic();
    } else {
        reportButton("set_soundOn");
        data.sound = true;
        buttonSound();  // heard: sound is on again
        if (gameManage* game = gameManage::instance.get()) game->turnOnMusic();
    }
    // Both branches meet here, so the flag is stored before the switch shows its new state.
    commonData::saveData();
    setSoundUI();
}

void setManage::onVibrateClick() {
    if (!commonData::m_gameData) return;
    gameData& data = *commonData::m_gameData;
    if (data.vibrate) {
        data.vibrate = false;
        reportButton("set_vibrateOff");
    } else {
        data.vibrate = true;
        reportButton("set_vibrateOn");
        miniManage::Vibrate(true, 0);  // a sample of what is now switched on
    }
    buttonSound();
    commonData::saveData();
    setVibrateUI();
}

void setManage::onCloseClick() {
    buttonSound();
    reportButton("set_close");
    // The unload is asynchronous, so the banner page is deleted right away instead of waiting for
    // the scene to go.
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
    // Works backwards from the sprite on display, so the dump tells what the player sees and not
    // what the flag says. A sprite equal to offSprites[1] gives "off" and "en"; one found in
    // neither array gives null.
    for (size_t i = 0; i < 2; ++i) {
        // The null test matters: an image without a sprite would otherwise equal an unset array
        // slot and be reported as a real state.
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
