/*
 * Puts a message on screen and takes it down after a delay. onCreate publishes the instance and
 * hooks showInGame into the relay, which passes its text on to showMsg.
 */
#include "platform/toast_manage.h"

#include "platform/mini_manage.h"
#include "platform/registry.h"

namespace mf {
namespace {

// The facade's way in: false while no toast is alive, so it can fall back to the host.
bool showInGame(const std::string& text) {
    toastManage* toast = toastManage::instance.get();
    if (!toast) return false;
    toast->showMsg(text);
    return true;
}

}  // namespace

toastManage::toastManage() {
    // showMsg schedules this operation by name, so both strings must stay equal.
    registerOp("hideMsg", [this] { hideMsg(); });
}

void toastManage::onCreate() {
    instance.reset(this);
    miniManage::relay().toastHook = &showInGame;
}

void toastManage::showMsg(const std::string& s) {
    // Drops the earlier message's timer. Otherwise a message shown 1.5 s after another would be
    // hidden after only 0.5 s.
    cancelInvoke();
    if (eng::UiText* text = msg.get()) text->text = s;
    if (eng::Object* bg = msgBg.get()) bg->setActive(true);
    invoke("hideMsg", kShowSeconds);
}

void toastManage::hideMsg() {
    if (eng::Object* bg = msgBg.get()) bg->setActive(false);
}

static RegisterScreenDump dump("toastManage", []() -> nlohmann::ordered_json {
    toastManage* t = toastManage::instance.get();
    if (!t) return nullptr;
    eng::UiText* text = t->msg.get();
    eng::Object* bg = t->msgBg.get();
    return {{"active", t->object()->activeInTree()},
            {"msg", text ? nlohmann::ordered_json(text->text) : nlohmann::ordered_json()},
            {"msgBg", bg ? nlohmann::ordered_json(bg->activeSelf()) : nlohmann::ordered_json()}};
});

}  // namespace mf
