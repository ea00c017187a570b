/*
 * Turns the game's requests into named calls on the host activity, and the host's messages back
 * into method calls. Requests go through callHost, which does nothing but log until Init has run
 * and an activity exists. Answers arrive through handlers that the constructor registers by name.
 * Interstitials and rewarded videos share one clock and one fullScreenAdUp flag, both updated by
 * InterstitialAd_Closed, so a video's outcome also delays the next interstitial.
 */
#include "platform/native_bridge.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "platform/game_context.h"

namespace mf {
namespace {

const std::string kLogPrefix = "-------nativebridge--------->>";

// Shortest text that reads back as the same float: "50", "12.516667".
std::string floatText(float v) {
    char buf[32];
    // to_chars adds no terminator, so r.ptr marks the end of the text. The shortest form of a
    // float fits easily in 32 characters.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

double gameTime() {
    return eng::engine().time().time;
}

}  // namespace

std::mutex NativeBridge::syncObject;

std::string FlurryParams::toJson() const {
    nlohmann::ordered_json j;
    j["page"] = page;
    j["type"] = type;
    // Writes one line with page before type, since ordered_json keeps insertion order. The replace
    // handler swaps invalid UTF-8 for a replacement character, where the default would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

NativeBridge* NativeBridge::Instance() {
    // The test and the creation both run under the lock: no unguarded read of the
    // handle, and a destroyed bridge reads as empty and is made anew.
    std::lock_guard<std::mutex> lock(syncObject);
    eng::Ref<NativeBridge>& bridge = gameContext::current().bridge;
    if (!bridge) {
        eng::Object* obj = eng::Object::create("NativeBridge");
        // The constructor runs while syncObject is held, and a std::mutex cannot be locked twice
        // by one thread, so nothing called from the constructor may use Instance().
        bridge.reset(obj->add<NativeBridge>());
        obj->keepAcrossScenes();
    }
    return bridge.get();
}

NativeBridge::NativeBridge() {
    registerHostMessages();
}

const std::vector<std::string>& NativeBridge::messageNames() {
    static const std::vector<std::string> names{"SuccessCallback_RewardAd", "FailCallback_RewardAd",
                                                "ErrorCallback_RewardAd",   "InterstitialAd_Closed",
                                                "AudioFocus_Lost",          "AudioFocus_Gained"};
    return names;
}

// Only these are registered, so the engine ignores any other message name. Their text is
// never read: the host activity reports an outcome by the name alone.
void NativeBridge::registerHostMessages() {
    // Paired with messageNames() by position: a new message needs its name and its method at the
    // same index in both lists.
    const std::vector<void (NativeBridge::*)()> ops{
        &NativeBridge::SuccessCallback_RewardAd, &NativeBridge::FailCallback_RewardAd,
        &NativeBridge::ErrorCallback_RewardAd,   &NativeBridge::InterstitialAd_Closed,
        &NativeBridge::AudioFocus_Lost,          &NativeBridge::AudioFocus_Gained};
    for (size_t i = 0; i < ops.size(); ++i) {
        const std::string name = messageNames()[i];
        auto op = ops[i];
        // name and op are captured by value because the loop's own variables are gone when a
        // message arrives.
        registerMessage(name, [this, name, op](const std::string& text) {
            if (!text.empty())
                eng::logLine(kLogPrefix + name + ": the message text (" +
                             std::to_string(text.size()) + " bytes) is ignored");
            (this->*op)();
        });
    }
}

eng::HostActivity* NativeBridge::currentActivity() const {
    return ajc ? ajc->currentActivity() : nullptr;
}

// False means either that there was no activity or that the host's call returned false; the log
// line tells the two apart.
bool NativeBridge::callHost(const std::string& method, const std::vector<eng::HostArg>& args) {
    eng::HostActivity* activity = currentActivity();
    if (!activity) {
        eng::logLine(kLogPrefix + "no host activity; \"" + method + "\" not called");
        return false;
    }
    return activity->call(method, args);
}

void NativeBridge::Init() {
    eng::traceLine(kLogPrefix + "init nativebridge");
    ajc = &eng::engine().android();
}

void NativeBridge::ShowBanner(bool show) {
    eng::traceLine(kLogPrefix + "ShowBanner:" + (show ? "True" : "False"));
    callHost("showBannerAd", {show});
}

void NativeBridge::ShowRectAd(bool show) {
    callHost("showRectAd", {show});
}

void NativeBridge::ShowInterstitialAd() {
    double t = gameTime();
    // The clock starts at -50 and the interval is 50, so a request at time 0 passes. After a
    // request at 30, one at 79 is refused and one at 80 goes through.
    if (t - timer_InterstitialAd < double(timeInterival_InterstitialAd)) {
        eng::traceLine("插页广告间隔小于" + floatText(timeInterival_InterstitialAd) +
                       "秒，不展示广告");
        return;
    }
    // Starts the interval at the request itself, so it counts even if the host never reports a
    // close. It also clears fullScreenAdUp, which is why the flag is set only afterwards.
    InterstitialAd_Closed();
    eng::traceLine("-------nativebridge---ShowInterstitialAd--->>11");
    callHost("showInterstitialAd");
    fullScreenAdUp = currentActivity() != nullptr;
}

void NativeBridge::ShowRewardedVideoAd(rewardCallback_Delegate successCallback,
                                       rewardCallback_Delegate failCallback,
                                       rewardCallback_Delegate errorCallback) {
    // Stored before the host is called, so an outcome finds them in place. Callbacks of an earlier
    // video still waiting are dropped without being run.
    rewardSuccessCallback = std::move(successCallback);
    rewardFailCallback = std::move(failCallback);
    rewardErrorCallback = std::move(errorCallback);
    eng::traceLine(kLogPrefix + "ShowRewardedVideoAd");
    callHost("showRewardedVideoAd");
    fullScreenAdUp = currentActivity() != nullptr;
}

void NativeBridge::moveToBackground() {
    eng::logLine(kLogPrefix + "moveToBackground");
    callHost("moveToBackground");
}

void NativeBridge::AudioFocus_Lost() {
    eng::engine().setAudioFocus(false);
}

void NativeBridge::AudioFocus_Gained() {
    eng::engine().setAudioFocus(true);
}

void NativeBridge::rateApp() {
    eng::traceLine(kLogPrefix + "rateApp");
    callHost("ShowRateApp");
}

void NativeBridge::ShowTips(const std::string& msg) {
    eng::traceLine(kLogPrefix + "ShowTips");
    callHost("showTips", {msg});
}

void NativeBridge::Vibrate(bool isLong) {
    eng::traceLine(kLogPrefix + "Vibrate");
    callHost("Vibrate", {isLong});
}

bool NativeBridge::IsEnglish() {
    eng::traceLine(kLogPrefix + "IsEnglish");
    // Without an activity callHost gives false, so the language then counts as not English.
    return callHost("isEnglish");
}

void NativeBridge::postFlurry(const std::string& eventName, const std::string& page,
                              const std::string& type) {
    std::string json = FlurryParams(page, type).toJson();
    eng::traceLine("postFlurry:" + eventName + "=>>>>" + json);
    // postFlurry("click", "menu", "button") sends Tenjin "menu" with 1, then sends Flurry "click"
    // with {"page":"menu","type":"button"}.
    postTenjin(page, 1);
    callHost("postFlurry", {eventName, json});
}

void NativeBridge::postTenjin(const std::string& eventName, int value) {
    eng::traceLine("postTenjin:" + eventName);
    callHost("postTenjin", {eventName, value});
}

// A video has one outcome: the first one empties all three callbacks, so a repeated or
// contradicting message afterwards only moves the interstitial clock. The callback is
// taken out before it runs, so it may start the next video itself.
void NativeBridge::rewardOutcome(rewardCallback_Delegate& callback) {
    // Must come before the callback: if that starts another video, fullScreenAdUp is set again and
    // has to stay set.
    InterstitialAd_Closed();
    // callback refers to one of the three members emptied below, so it is moved out first;
    // otherwise there would be nothing left to run.
    rewardCallback_Delegate run = std::move(callback);
    rewardSuccessCallback = nullptr;
    rewardFailCallback = nullptr;
    rewardErrorCallback = nullptr;
    if (run) run();
}

void NativeBridge::SuccessCallback_RewardAd() {
    rewardOutcome(rewardSuccessCallback);
}
void NativeBridge::FailCallback_RewardAd() {
    rewardOutcome(rewardFailCallback);
}
void NativeBridge::ErrorCallback_RewardAd() {
    rewardOutcome(rewardErrorCallback);
}

// Reached from the host's close message, from ShowInterstitialAd and from each video outcome. A
// video that ends at 100 holds interstitials back until 150.
void NativeBridge::InterstitialAd_Closed() {
    double t = gameTime();
    // The cast to float affects only the logged text; the clock keeps the full double.
    eng::traceLine("纪录插页关闭时间" + floatText(float(t)));
    timer_InterstitialAd = t;
    fullScreenAdUp = false;
}

}  // namespace mf
