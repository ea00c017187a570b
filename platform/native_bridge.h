// The only way into the host activity (ads, rating, toasts, vibration, language,
// analytics), and the receiver of the messages the host activity sends back.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/android.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace mf {

// The analytics parameters of one postFlurry event.
struct FlurryParams {
    FlurryParams(std::string _page, std::string _type)
        : page(std::move(_page)), type(std::move(_type)) {}
    std::string page;
    std::string type;
    std::string toJson() const;  // {"page":...,"type":...}
};

class NativeBridge : public eng::Component {
public:
    using rewardCallback_Delegate = std::function<void()>;

    // The run's one bridge (its context holds it), on its own object "NativeBridge" that
    // survives scene changes. Made on first use, and again if the earlier one was destroyed.
    static NativeBridge* Instance();

    NativeBridge();  // public for Object::add; use Instance()
    const char* typeName() const override { return "NativeBridge"; }

    // Reads the running host activity from the engine's Android layer. Call first.
    void Init();

    void ShowBanner(bool show);
    void ShowRectAd(bool show);
    // At most one interstitial per timeInterival_InterstitialAd seconds of game time.
    void ShowInterstitialAd();
    // The outcome comes back later as one of the three *_RewardAd messages.
    void ShowRewardedVideoAd(rewardCallback_Delegate successCallback,
                             rewardCallback_Delegate failCallback,
                             rewardCallback_Delegate errorCallback);
    // Back at the menu on a phone: the activity goes to the background, as Android expects.
    void moveToBackground();
    void rateApp();
    void ShowTips(const std::string& msg);
    void Vibrate(bool isLong);
    bool IsEnglish();  // asks the host activity every time
    // Every event goes to Tenjin (named by its page) and then to Flurry.
    void postFlurry(const std::string& eventName, const std::string& page, const std::string& type);
    void postTenjin(const std::string& eventName, int value);

    // Reached by the host activity's messages to "NativeBridge".
    void SuccessCallback_RewardAd();
    void FailCallback_RewardAd();
    void ErrorCallback_RewardAd();
    void InterstitialAd_Closed();
    // The phone's audio focus, which the activity requests: another app (a call, a
    // navigation voice) took it, or gave it back. The game's sound pauses meanwhile.
    void AudioFocus_Lost();
    void AudioFocus_Gained();

    // The messages the host activity may send; no other name reaches the bridge.
    static const std::vector<std::string>& messageNames();

    float timeInterival_InterstitialAd = 50;
    // Scaled game time of the latest interstitial request, close or video outcome. Kept
    // in the clock's own type so a request exactly one interval later is never refused
    // by rounding.
    double timer_InterstitialAd = -50;
    rewardCallback_Delegate rewardSuccessCallback;
    rewardCallback_Delegate rewardFailCallback;
    rewardCallback_Delegate rewardErrorCallback;
    // An interstitial or video was asked of the host and not answered yet. On a phone it
    // is an activity of its own over the game, so the app going to the background then is
    // that ad, not the player leaving. Cleared by any answer and by the app's return.
    bool fullScreenAdUp = false;

private:
    // The activity the engine runs now; null before Init or without one. Read through
    // the layer on every call, so the bridge never holds an activity that was replaced.
    eng::HostActivity* currentActivity() const;
    bool callHost(const std::string& method, const std::vector<eng::HostArg>& args = {});
    void rewardOutcome(rewardCallback_Delegate& callback);
    void registerHostMessages();

    eng::AndroidLayer* ajc = nullptr;  // the engine's player class, set by Init

    static std::mutex syncObject;  // guards the creation of the context's bridge
};

}  // namespace mf
