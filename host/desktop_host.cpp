#include "host/desktop_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/gfx.h"
#include "engine/paths.h"
#include "host/record_host.h"
#include "scenes/art/art.h"
#include "scenes/art/menu_art.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/game.h"

namespace mf {
namespace {

// The receiver named in each callback message; send() is the one place that uses it.
const char* kBridge = "NativeBridge";

// A missing argument and one of another type both give JSON null, so an event line shows "no
// number" rather than a made-up 0.
nlohmann::ordered_json intArg(const std::vector<eng::HostArg>& args, size_t i) {
    if (i < args.size())
        if (auto* v = std::get_if<int>(&args[i])) return *v;
    return nullptr;
}

// Takes null, as getenv gives for an unset variable. The tests stop at the first mismatch, so a
// string of one letter is never read past its terminator.
bool startsWithZh(const char* s) {
    return s && s[0] == 'z' && s[1] == 'h';
}

// A picture that stands in for an advertiser's creative: balls on a bright card, 520 x 320
// canvas units drawn up to 620 x 382. Painted for the screen it shows on, as large panels
// are: at the kit's density 2 it held 2.6 MB, and a mip chain as large again while shown.
eng::SpritePtr promo(float canvasScale) {
    // Pixels per picture unit for the largest use, 620 wide, rounded up to a quarter and kept
    // within 0.25 to 2. At canvasScale 1: 620 / 520 * 4 = 4.77, up to 5, so d = 1.25. At
    // canvasScale 2 the result 2.5 is cut to 2.
    const float d = std::clamp(std::ceil(canvasScale * 620 / 520 * 4) / 4, 0.25f, 2.0f);
    // The density is part of the name, so each density has its own entry. d is a whole number of
    // quarters, so the cast loses nothing: 1.25 gives "host/promo@5q".
    const std::string name = "host/promo@" + std::to_string(int(d * 4)) + "q";
    if (!art::defined(name))
        art::define(name, [name, d] {
            // The painter's coordinates are written for density 2 and multiplied by k. With d =
            // 1.25, k is 0.625 and the picture is 650 x 400 pixels. A new shape must be scaled by
            // k too, or it shifts as the density changes.
            const float k = d / 2;  // of the 1040 x 640 picture at density 2
            const float w = std::round(1040 * k), h = std::round(640 * k);
            return art::paint(
                name, int(w), int(h),
                [k, w, h](eng::Painter& p) {
                    p.fillRoundedRect(
                        {0, 0, w, h}, 40 * k,
                        eng::Paint::linear({0, 0}, {0, h}, eng::Color::bytes(92, 140, 255),
                                           eng::Color::bytes(150, 90, 230)));
                    const char* labels[] = {"2", "4", "8", "16", "32"};
                    // Five balls from x = 170 to x = 870, each 12 larger than the one before; the
                    // sine lifts the middle ones, so they lie on an arc.
                    for (int i = 0; i < 5; ++i)
                        art::paintBall(p,
                                       {(170.0f + 175 * float(i)) * k,
                                        (330 - 50 * std::sin(float(i) * 0.9f)) * k},
                                       (62.0f + 12 * float(i)) * k, art::pictureBallColor(i),
                                       labels[i]);
                },
                d);
        });
    // The painter captures name and d by value, as it may run after this function has returned.
    return art::get(name);
}

}  // namespace

// LC_ALL goes over LANG when it is set and not empty: with LC_ALL "en_US.UTF-8" and LANG
// "zh_CN.UTF-8" the answer is false. An empty LC_ALL counts as unset.
bool desktopLocaleIsChinese(const char* lcAll, const char* lang) {
    if (lcAll && *lcAll) return startsWithZh(lcAll);
    return startsWithZh(lang);
}

// A language given as an option wins over the locale. Without one, any locale that does not start
// with "zh", or none at all, means English.
DesktopHostConfig desktopHostConfig(const GameOptions& options) {
    DesktopHostConfig c;
    c.english = options.langGiven
                    ? isEnglishLanguage(options.lang)
                    : !desktopLocaleIsChinese(std::getenv("LC_ALL"), std::getenv("LANG"));
    c.adsFill = options.ads != "nofill";
    c.standIns = options.ads == "stand-in" || options.ads == "nofill";
    c.dataDir = options.dataDir;
    return c;
}

// --- state ----------------------------------------------------------------------------

struct DesktopHost::State : std::enable_shared_from_this<State> {
    DesktopHostConfig config;
    bool banner = false, rect = false, interstitial = false, video = false, rate = false;
    // Means something only while video is true: closing early leaves the remainder here, and the
    // next video overwrites it.
    float videoLeft = 0;
    float rewardLeft = 0;  // the reward moment, while > 0
    std::string tip;
    float tipLeft = 0;
    float shakeLeft = 0;
    bool shakeLong = false;
    // Limits the log to one line about analytics; it does not stop later events from being tried.
    bool analyticsFailed = false;
    bool holding = false;  // the game is held under the interstitial or video

    // Empty until buildView() has run, which is how refresh() and buildView() tell whether the
    // overlay exists.
    eng::Ref<eng::Object> root;
    eng::Ref<eng::Object> bannerView, rectView, interstitialView, videoView, rateView, tipView;
    eng::Ref<eng::Object> rewardView, rewardBurst, rewardRays;
    eng::Ref<eng::Object> shakeView;  // the glowing edges that stand for a vibration
    std::vector<eng::Ref<eng::UiImage>> shakeEdges;
    eng::Ref<eng::UiText> tipLabel, countdown;
    eng::Ref<eng::UiImage> videoBar;

    // The views take their texts when they are built, so a later change of config.english would
    // not reach the labels already made.
    std::string say(const char* en, const char* zh) const { return config.english ? en : zh; }
    // Decides whether the overlay needs building at all, so a new kind of view has to be added
    // here as well as in refresh().
    bool anythingShown() const {
        return banner || rect || interstitial || video || rate || tipLeft > 0 || shakeLeft > 0 ||
               rewardLeft > 0;
    }
    void send(const char* message) { eng::engine().android().sendMessage(kBridge, message); }

    void buildView();
    void refresh();
    void tick(float dt);
    void showVibration(float dt);
    void animateReward();
    void writeAnalytics(nlohmann::ordered_json line);

    // The flag is cleared before the message goes out, so a second close finds nothing to do and
    // one showing sends one "closed". The refresh comes last and so also picks up whatever the
    // receiver changed.
    void closeInterstitial() {
        if (!interstitial) return;
        interstitial = false;
        eng::logLine("desktop host: interstitial closed");
        send("InterstitialAd_Closed");
        refresh();
    }
    // Clearing video also keeps tick() from paying for it later: a video ends with either the
    // failure or the success callback, not both.
    void closeVideo() {
        if (!video) return;
        video = false;
        eng::logLine("desktop host: rewarded video closed early; no reward");
        send("FailCallback_RewardAd");
        refresh();
    }
    // Both answers only close the dialog and write a log line; the game gets no message about the
    // choice.
    void answerRate(bool rated) {
        if (!rate) return;
        rate = false;
        eng::logLine(rated ? "desktop host: the player rated the game"
                           : "desktop host: the player will rate later");
        refresh();
    }
};

// --- overlay ----------------------------------------------------------------------------
namespace {

// Lives on the overlay object; removes it once its host activity is gone.
class desktopHostView : public eng::Component {
public:
    // Weak, so that the overlay does not keep the State alive; with a shared pointer it would
    // never expire and update() would never remove the overlay.
    std::weak_ptr<DesktopHost::State> state;
    const char* typeName() const override { return "desktopHost"; }

protected:
    // The host holds the lasting shared pointer to the State, so once the host is destroyed this
    // sees it expired at its next update.
    void update() override {
        if (state.expired()) eng::destroy(object());
    }
};

// Ties a button to a State method without owning the State. lock() keeps the State alive for the
// length of the press, and a press after the host has gone does nothing.
template <class Fn>
void onPress(eng::Button* b, const std::shared_ptr<DesktopHost::State>& s, Fn fn) {
    std::weak_ptr<DesktopHost::State> weak = s;
    b->onClick = [weak, fn] {
        if (auto st = weak.lock()) fn(*st);
    };
}

// Makes the shared base of the full-screen views: a stretched node with a dim blocker, inactive
// until refresh() shows it. The caller adds the contents.
eng::Object* modal(eng::Object* parent, const char* name, eng::Color dim) {
    // The ad covers the whole window; what it shows stays in the middle.
    eng::Object* view = ui::node(parent, name, ui::kStretch, {}, {0, 0});
    ui::blocker(view, dim);
    view->setActive(false);
    return view;
}

// Builds the 100-unit strip along the bottom, hidden at first. The caller keeps the returned
// object, and from then on refresh() alone switches it.
eng::Object* buildBanner(eng::Object* root, const DesktopHost::State& s) {
    eng::UiImage* strip = ui::image(root, "banner", nullptr, ui::kStretchBottom, {0, 0}, {0, 100});
    strip->color = ui::color::white;
    strip->takesPointer = true;  // a banner takes the presses that land on it
    eng::UiImage* edge = ui::image(strip->object(), "edge", nullptr, ui::kStretchTop, {}, {0, 3});
    edge->color = eng::Color::bytes(210, 200, 190);
    eng::UiImage* badge =
        ui::image(strip->object(), "badge", nullptr, ui::kLeft, {16, 28}, {52, 30});
    badge->color = ui::color::gold;
    ui::text(badge->object(), "ad", s.say("AD", "广告"), 20, ui::color::ink, ui::kStretch, {},
             {0, 0});
    ui::image(strip->object(), "icon", art::get("ui/icon/dragon"), ui::kLeft, {80, 0}, {68, 68});
    eng::UiText* slogan =
        ui::text(strip->object(), "slogan", s.say("Merge balls, win big!", "合成大球，来挑战吧！"),
                 30, ui::color::ink, ui::kLeft, {164, 0}, {380, 80}, eng::TextAnchor::MiddleLeft);
    slogan->bestFit = true;
    slogan->maxSize = 30;
    slogan->minSize = 16;
    eng::UiImage* install =
        ui::sliced(strip->object(), "install", ui::buttonSpriteName(ui::Style::Green), ui::kRight,
                   {-16, 0}, {150, 72});
    eng::UiText* t = ui::text(install->object(), "label", s.say("Install", "安装"), 28,
                              ui::color::white, ui::kStretch, {0, 2}, {-20, -16});
    ui::styleLabel(t);
    strip->object()->setActive(false);
    return strip->object();
}

// Its offset of 130 from the bottom is more than the banner's height of 100, so both can be up at
// once.
eng::Object* buildRectAd(eng::Object* root, const DesktopHost::State& s, float canvasScale) {
    eng::UiImage* card =
        ui::image(root, "rectAd", promo(canvasScale), ui::kBottom, {0, 130}, {520, 320});
    card->takesPointer = true;
    eng::UiImage* badge =
        ui::image(card->object(), "badge", nullptr, ui::kTopLeft, {14, -14}, {64, 32});
    badge->color = ui::color::gold;
    ui::text(badge->object(), "ad", s.say("AD", "广告"), 20, ui::color::ink, ui::kStretch, {},
             {0, 0});
    card->object()->setActive(false);
    return card->object();
}

}  // namespace

// Runs once; later calls return at the first line, so callers may call it freely before they touch
// a view. Everything starts hidden, and the caller has to refresh to make a view appear.
void DesktopHost::State::buildView() {
    if (root) return;
    // Needs the State to be owned by a shared_ptr already, which the host's constructor sees to
    // with make_shared.
    auto self = shared_from_this();
    // Above every screen of the game, so an ad takes the input while it is up.
    eng::Object* canvas = ui::canvas("desktopHost", 1000);
    // The host's flags outlast a change of scene, so a banner that is up has to stay up with them.
    canvas->keepAcrossScenes();
    canvas->add<desktopHostView>()->state = self;
    root.reset(canvas);
    // Read once, at build time: the picture keeps this density if the window is resized later.
    // Without a canvas component the fallback of 2 leads to the highest density.
    const eng::Canvas* shown = canvas->get<eng::Canvas>();
    const float canvasScale = shown ? shown->scaleFactor() : 2;

    bannerView.reset(buildBanner(canvas, *this));
    rectView.reset(buildRectAd(canvas, *this, canvasScale));

    // Interstitial: a full-screen ad the player closes. Opaque, as an ad's own screen is:
    // the game's texts would show through under its own.
    eng::Object* inter = modal(canvas, "interstitial", eng::Color{0.05f, 0.04f, 0.1f, 1});
    ui::text(inter, "kind", say("Advertisement", "广告"), 30, eng::Color{1, 1, 1, 0.7f}, ui::kTop,
             {0, -60}, {600, 50});
    ui::image(inter, "promo", promo(canvasScale), ui::kCenter, {0, 80}, {620, 382});
    eng::UiText* line =
        ui::text(inter, "slogan", say("The merge game everyone plays", "人人都在玩的合成游戏"), 40,
                 ui::color::white, ui::kCenter, {0, -170}, {640, 70});
    ui::styleLabel(line);
    onPress(
        ui::closeButton(inter, "desktopHost.onInterstitialClose", ui::kTopRight, {-30, -40}, 80),
        self, [](State& s) { s.closeInterstitial(); });
    interstitialView.reset(inter);

    // Rewarded video: a countdown; closing before it ends forfeits the reward.
    eng::Object* vid = modal(canvas, "rewardedVideo", eng::Color{0.02f, 0.02f, 0.05f, 1});
    ui::text(vid, "kind", say("Rewarded video", "激励视频"), 32, eng::Color{1, 1, 1, 0.75f},
             ui::kTop, {0, -60}, {600, 50});
    ui::image(vid, "promo", promo(canvasScale), ui::kCenter, {0, 100}, {620, 382});
    eng::UiImage* disc =
        ui::image(vid, "playDisc", art::get("ui/round/cream"), ui::kCenter, {0, 100}, {150, 150});
    disc->color = eng::Color{0, 0, 0, 0.45f};
    ui::image(vid, "play", art::get("ui/icon/play"), ui::kCenter, {6, 104}, {96, 96});
    eng::UiText* count =
        ui::text(vid, "countdown", "", 38, ui::color::white, ui::kCenter, {0, -160}, {640, 64});
    ui::styleLabel(count);
    countdown.reset(count);
    ui::sliced(vid, "track", "ui/track", ui::kCenter, {0, -240}, {560, 40});
    // The bar is 16 narrower and 12 lower than the track, which leaves a rim of 8 at the ends and
    // 6 above and below.
    eng::UiImage* bar =
        ui::image(vid, "bar", art::get("load/fill"), ui::kCenter, {0, -240}, {544, 28});
    // refresh() shows progress through the fill amount, so the bar has to be of the filled type.
    bar->type = eng::UiImage::Type::Filled;
    videoBar.reset(bar);
    ui::text(vid, "hint", say("Close now and you get no reward", "现在关闭将无法获得奖励"), 26,
             eng::Color{1, 1, 1, 0.6f}, ui::kCenter, {0, -310}, {640, 50});
    onPress(ui::closeButton(vid, "desktopHost.onVideoClose", ui::kTopRight, {-30, -40}, 80), self,
            [](State& s) { s.closeVideo(); });
    videoView.reset(vid);

    // The reward moment: the game's own light and star, no ad.
    eng::Object* reward = modal(canvas, "rewardMoment", ui::color::dim);
    // Rays and star share this node so that animateReward() can scale them together while it turns
    // only the rays. The title hangs on the view itself and keeps its size.
    eng::Object* burst = ui::node(reward, "burst", ui::kCenter, {0, 60}, {560, 560});
    rewardRays.reset(
        ui::image(burst, "rays", screens_art::rays(), ui::kStretch, {}, {0, 0})->object());
    ui::image(burst, "star", screens_art::star(true), ui::kCenter, {0, 10}, {240, 240});
    eng::UiText* cheer = ui::text(reward, "title", say("Reward!", "获得奖励！"), 72,
                                  ui::color::gold, ui::kCenter, {0, -250}, {640, 110});
    ui::styleLabel(cheer);
    rewardBurst.reset(burst);
    rewardView.reset(reward);

    // Rating dialog.
    eng::Object* rateBox = modal(canvas, "rate", ui::color::dim);
    eng::Object* panel = ui::panel(rateBox, "panel", ui::kCenter, {}, {580, 440})->object();
    ui::text(panel, "title", say("Enjoying Merge Fall?", "喜欢球球合成吗？"), 42, ui::color::ink,
             ui::kTop, {0, -56}, {520, 70});
    // The stars are only a picture, centred by steps of 80 from -160 to 160; the two buttons below
    // give the answer.
    for (int i = 0; i < 5; ++i)
        ui::image(panel, "star", art::get("ui/icon/star"), ui::kCenter,
                  {-160.0f + 80 * float(i), 30}, {76, 76});
    onPress(ui::button(panel, "later", "desktopHost.onRateLater", ui::Style::Cream,
                       say("Later", "以后再说"), ui::kBottom, {-125, 44}, {220, 96}, 36),
            self, [](State& s) { s.answerRate(false); });
    onPress(ui::button(panel, "rateNow", "desktopHost.onRateClick", ui::Style::Orange,
                       say("Rate", "去评分"), ui::kBottom, {125, 44}, {220, 96}, 36),
            self, [](State& s) { s.answerRate(true); });
    rateView.reset(rateBox);

    // A native toast: dark, near the bottom, never in the way of a press.
    eng::UiImage* tipBg =
        ui::sliced(canvas, "tip", "ui/roundrect", ui::kBottom, {0, 150}, {600, 76});
    tipBg->color = eng::Color{0.12f, 0.12f, 0.12f, 0.86f};
    eng::UiText* tipText =
        ui::text(tipBg->object(), "text", "", 30, ui::color::white, ui::kStretch, {}, {-40, -8});
    tipText->bestFit = true;
    tipText->maxSize = 30;
    tipText->minSize = 16;
    tipLabel.reset(tipText);
    tipBg->object()->setActive(false);
    tipView.reset(tipBg->object());

    // Vibration: warm glow along the four edges of the window.
    eng::Object* shake = ui::node(canvas, "vibration", ui::kStretch, {}, {0, 0});
    // The glow belongs at the edges of the window, which can lie outside the area the canvas lays
    // out.
    if (auto* r = shake->get<eng::UiRect>()) r->coversWindow = true;
    // Top, bottom, left, right. The loop below relies on the two horizontal edges coming first.
    const ui::Anchor kEdges[] = {ui::kStretchTop,
                                 ui::kStretchBottom,
                                 {{0, 0}, {0, 1}, {0, 0.5f}},
                                 {{1, 0}, {1, 1}, {1, 0.5f}}};
    for (int i = 0; i < 4; ++i) {
        // The zero side is the one the anchor stretches; 18 is the thickness of the glow.
        const eng::Vec2 size = i < 2 ? eng::Vec2{0, 18} : eng::Vec2{18, 0};
        eng::UiImage* edge = ui::image(shake, "edge", nullptr, kEdges[i], {}, size);
        // Starts fully transparent; showVibration() changes only the alpha and leaves this colour
        // as it is.
        edge->color = eng::Color::bytes(255, 150, 60, 0);
        shakeEdges.emplace_back(edge);
    }
    shake->setActive(false);
    shakeView.reset(shake);
}

// Brings the views and the hold on the game in line with the flags. Code that changes a flag has
// to end here, or the screen lags behind until the next tick.
void DesktopHost::State::refresh() {
    // A full-screen ad stops the game under it, as the ad's own activity does on a phone.
    if (bool cover = interstitial || video || rewardLeft > 0; cover != holding) {
        // Called only on a change, so holds and releases come in pairs, also when one full-screen
        // view directly follows another.
        holding = cover;
        eng::engine().holdGame(cover);
    }
    // Until something is first shown no canvas is made. Once it exists the rest must still run, to
    // hide views whose flags went off.
    if (!root && !anythingShown()) return;
    buildView();
    // Touches a view only when its state differs, since this runs every frame.
    auto show = [](eng::Ref<eng::Object>& view, bool on) {
        if (eng::Object* v = view.get(); v && v->activeSelf() != on) v->setActive(on);
    };
    show(bannerView, banner);
    show(rectView, rect);
    show(interstitialView, interstitial);
    show(videoView, video);
    show(rewardView, rewardLeft > 0);
    show(rateView, rate);
    show(tipView, tipLeft > 0);
    show(shakeView, shakeLeft > 0);
    if (eng::UiText* t = tipLabel.get()) t->text = tip;
    if (video) {
        // Rounded up, so 4.2 seconds left reads 5 and the count does not reach 0 while time
        // remains.
        int secs = int(std::ceil(std::max(0.0f, videoLeft)));
        if (eng::UiText* c = countdown.get())
            c->text = config.english ? "Reward in " + std::to_string(secs) + " s"
                                     : std::to_string(secs) + " 秒后获得奖励";
        // The share already watched: with 10 seconds in all and 2.5 left the bar is at 0.75. A
        // length of zero or less gives a full bar instead of a division by zero.
        if (eng::UiImage* b = videoBar.get())
            b->setFillAmount(config.videoSeconds > 0 ? 1 - videoLeft / config.videoSeconds : 1);
    }
}

// The moment's own motion, on the frame's real time: the game (and with it every tween and
// screen entrance) is held under it.
void DesktopHost::State::animateReward() {
    // Time since the start drives everything. The scale goes from 0.6 to 1 within 0.25 seconds,
    // fast and then slowing: at 0.125 seconds grow is 0.5 and k is 0.6 + 0.4 * 0.75 = 0.9. The
    // rays turn 40 degrees a second throughout.
    const float shown = config.rewardSeconds - rewardLeft;
    const float grow = std::min(1.0f, shown / 0.25f);
    const float k = 0.6f + 0.4f * (1 - (1 - grow) * (1 - grow));
    if (eng::Object* b = rewardBurst.get()) b->setLocalScale({k, k, 1});
    if (eng::Object* r = rewardRays.get()) r->setLocalEulerAngles({0, 0, -40 * shown});
}

// Timers first, refresh last, so that whatever ended in this frame, or was started by a callback,
// is shown or hidden in the same frame.
void DesktopHost::State::tick(float dt) {
    if (rewardLeft > 0) {
        rewardLeft -= dt;
        animateReward();
        if (rewardLeft <= 0) {
            // Set to zero before the message, so a receiver that asks for the next video at once
            // is not turned away as if the moment were still running.
            rewardLeft = 0;
            eng::logLine("desktop host: rewarded video paid after the reward moment");
            send("SuccessCallback_RewardAd");
        }
    }
    if (video) {
        videoLeft -= dt;
        if (videoLeft <= 0) {
            // Cleared before the message: if the receiver starts another video in answer, nothing
            // after this line switches it off again.
            video = false;
            eng::logLine("desktop host: rewarded video watched to the end");
            send("SuccessCallback_RewardAd");
        }
    }
    // Stops at exactly zero, the value at which refresh() hides the toast.
    if (tipLeft > 0) tipLeft = std::max(0.0f, tipLeft - dt);
    showVibration(dt);
    refresh();
}

// Vibration as the window's edges glowing and flickering: moving the window or the
// picture would uncover what lies outside it. Headless the log line is all.
void DesktopHost::State::showVibration(float dt) {
    if (shakeLeft <= 0) return;
    shakeLeft = std::max(0.0f, shakeLeft - dt);
    buildView();
    const float strength = shakeLong ? 0.7f : 0.5f;
    // Odd frames glow at full strength and even ones at 0.55 of it: 0.7 and 0.385 for a long
    // shake, 0.5 and 0.275 for a short one.
    const float flicker = (eng::engine().time().frameCount % 2) ? 1.0f : 0.55f;
    for (auto& edge : shakeEdges)
        if (eng::UiImage* e = edge.get()) e->color.a = strength * flicker;
}

// Appends one event as one line of JSON. A failure drops the event without telling the caller, and
// the next event tries again from the start.
void DesktopHost::State::writeAnalytics(nlohmann::ordered_json line) {
    if (config.dataDir.empty()) {
        if (!analyticsFailed)
            eng::logLine("desktop host: no data dir; analytics events are not written");
        analyticsFailed = true;
        return;
    }
    std::string path = config.dataDir + "/" + DesktopHost::kAnalyticsFile;
    // lstat: a link's own size; rename moves the link itself, never what it names.
    struct stat st;
    // A full file becomes ".1" and replaces the previous ".1", so at most two are kept. The size
    // is tested before the write, so the last line may carry a file past the limit. When there is
    // no file yet lstat fails and nothing is moved.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size >= off_t(DesktopHost::kAnalyticsMaxBytes))
        std::rename(path.c_str(), (path + ".1").c_str());
    // Beside the save, so as carefully as the store: a link, pipe or device in its place
    // is refused, never written through or waited on.
    int fd = eng::openOwnFile(path, O_WRONLY | O_APPEND, nullptr);
    if (fd >= 0) {
        // Text that is not valid UTF-8 gets replacement characters; by default dump would throw on
        // it. Line breaks inside strings are escaped, so the one added here is the only one in the
        // line.
        std::string text =
            line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
        // One write of the whole line: O_APPEND puts it at the end in one piece.
        ssize_t n;
        // A signal may interrupt the write before any byte is out, and only then is it repeated. A
        // partial write is not continued, as the rest could land after another writer's line.
        do n = ::write(fd, text.data(), text.size());
        while (n < 0 && errno == EINTR);
        ::close(fd);
        // Only a complete line counts as success; a short write goes on to the same report as a
        // file that did not open.
        if (n == ssize_t(text.size())) return;
    }
    // Once per run: an unwritable data dir would otherwise fill the log with every event.
    if (!analyticsFailed)
        eng::logLine("desktop host: cannot write analytics events to \"" + path + "\"");
    analyticsFailed = true;
}

// --- the host activity ------------------------------------------------------------------

DesktopHost::DesktopHost(DesktopHostConfig config) : state_(std::make_shared<State>()) {
    // The State is held by shared_ptr rather than as a plain member, because the overlay and its
    // buttons watch it through weak pointers.
    state_->config = std::move(config);
}

// The overlay notices and removes itself.
DesktopHost::~DesktopHost() {
    // Nobody else would release the hold: without this the game would stay stopped if the host
    // went away under a full-screen ad.
    if (state_->holding) eng::engine().holdGame(false);
}

// The return value carries an answer only for "isEnglish"; the other methods return false, and
// results of ads come as messages, either from within this call or later from tick() or a button.
bool DesktopHost::call(const std::string& method, const std::vector<eng::HostArg>& args) {
    State& s = *state_;
    if (method == "isEnglish") return s.config.english;
    if (method == "showBannerAd") {
        s.banner = s.config.standIns && eng::hostBoolArg(args, 0);
    } else if (method == "showRectAd") {
        s.rect = s.config.standIns && eng::hostBoolArg(args, 0);
    } else if (method == "showInterstitialAd") {
        // The "closed" message goes out before this call returns, so the caller has to be ready
        // for it by the time it asks.
        if (!s.config.standIns) {
            // No ad network on a desktop: the ad is over as soon as it was asked for.
            eng::logLine("desktop host: no interstitial on the desktop; closed at once");
            s.send("InterstitialAd_Closed");
            return false;
        }
        s.interstitial = true;
        eng::logLine("desktop host: interstitial shown");
    } else if (method == "showRewardedVideoAd") {
        if (!s.config.adsFill) {
            eng::logLine("desktop host: no rewarded video available");
            s.send("ErrorCallback_RewardAd");
            return false;
        }
        if (!s.config.standIns) {
            if (s.rewardLeft > 0) return false;  // one moment pays one video
            // rewardLeft above 0 is also the sign that a moment is running, so a configured length
            // of 0 is raised to 0.01. With 0 tick() would see nothing to finish and the reward
            // would never be paid.
            s.rewardLeft = std::max(s.config.rewardSeconds, 0.01f);
            eng::logLine("desktop host: no video on the desktop; a reward moment instead");
            // In this order: refresh() builds the views on first use, then animateReward() puts
            // them in the starting pose, scale 0.6, so the end pose of an earlier moment does not
            // show.
            s.refresh();
            s.animateReward();
            return false;
        }
        // Asking again while a video is up restarts its countdown; it still pays once.
        s.video = true;
        s.videoLeft = s.config.videoSeconds;
        eng::logLine("desktop host: rewarded video shown");
    } else if (method == "ShowRateApp") {
        s.rate = true;
    } else if (method == "showTips") {
        s.tip = eng::hostTextArg(args, 0);
        // A new toast replaces the text and restarts the time; toasts do not queue.
        s.tipLeft = s.config.tipSeconds;
    } else if (method == "Vibrate") {
        s.shakeLong = eng::hostBoolArg(args, 0);
        // The latest request wins, so a short shake cuts off what is left of a long one.
        s.shakeLeft = s.shakeLong ? kLongShake : kShortShake;
        eng::logLine(std::string("desktop host: vibrate (") + (s.shakeLong ? "long" : "short") +
                     ")");
    } else if (method == "postFlurry") {
        // The parameters arrive as JSON text written by the bridge; anything else is kept raw.
        std::string params = eng::hostTextArg(args, 1);
        // With exceptions turned off, bad JSON gives a value that is not an object, and the whole
        // text then goes under "page". So does valid JSON of another kind, such as a bare number.
        auto j = nlohmann::ordered_json::parse(params, nullptr, false);
        nlohmann::ordered_json page = nullptr, type = nullptr;
        if (j.is_object()) {
            // A key that is missing stays null: {"page":"shop"} is written with page "shop" and
            // type null.
            if (j.contains("page")) page = j["page"];
            if (j.contains("type")) type = j["type"];
        } else {
            page = params;
        }
        // Both services write the same six keys in the same order, with null where one has nothing
        // to say, so a reader of the file needs one format.
        s.writeAnalytics({{"time", eng::engine().time().wallClockMs()},
                          {"service", "flurry"},
                          {"event", eng::hostTextArg(args, 0)},
                          {"page", page},
                          {"type", type},
                          {"value", nullptr}});
    } else if (method == "postTenjin") {
        s.writeAnalytics({{"time", eng::engine().time().wallClockMs()},
                          {"service", "tenjin"},
                          {"event", eng::hostTextArg(args, 0)},
                          {"page", nullptr},
                          {"type", nullptr},
                          {"value", intArg(args, 1)}});
    } else {
        // Not an error for the caller: the name goes to the log and the call still returns false.
        eng::logLine("desktop host: unknown method \"" + method + "\"");
    }
    // Shows the change and takes or releases the hold within this call, without waiting for the
    // next frame. The early returns above either change no flag or have refreshed already.
    s.refresh();
    return false;
}

void DesktopHost::update() {
    // These timers have to go on while the game is held: on a clock that stops with it, a video
    // would never end and never release the game.
    state_->tick(eng::engine().frameSeconds());
}

bool DesktopHost::bannerShown() const {
    return state_->banner;
}
bool DesktopHost::rectAdShown() const {
    return state_->rect;
}
bool DesktopHost::interstitialShown() const {
    return state_->interstitial;
}
bool DesktopHost::videoShown() const {
    return state_->video;
}
float DesktopHost::videoSecondsLeft() const {
    // Zero unless a video is up, since videoLeft keeps its remainder after an early close.
    return state_->video ? state_->videoLeft : 0;
}
bool DesktopHost::rewardMomentShown() const {
    return state_->rewardLeft > 0;
}
bool DesktopHost::rateShown() const {
    return state_->rate;
}
bool DesktopHost::tipShown() const {
    return state_->tipLeft > 0;
}
// Keeps the last text after the toast has gone; tipShown() tells whether it is still on screen.
std::string DesktopHost::tipText() const {
    return state_->tip;
}
float DesktopHost::shakeSecondsLeft() const {
    return state_->shakeLeft;
}
// Empty when there is no data dir, the same case in which writeAnalytics() writes nothing.
std::string DesktopHost::analyticsPath() const {
    return state_->config.dataDir.empty() ? "" : state_->config.dataDir + "/" + kAnalyticsFile;
}

// This and the three methods below take the same path as the buttons, with the same log lines and
// messages, and do nothing when the view in question is not up.
void DesktopHost::closeInterstitial() {
    state_->closeInterstitial();
}
void DesktopHost::closeVideo() {
    state_->closeVideo();
}
void DesktopHost::rateNow() {
    state_->answerRate(true);
}
void DesktopHost::rateLater() {
    state_->answerRate(false);
}

// The argument is not used: the settings come from the game's own options, read when the host is
// made.
std::unique_ptr<eng::HostActivity> makeDesktopHost(const HostOptions&) {
    return std::make_unique<DesktopHost>(desktopHostConfig(gameOptions()));
}

}  // namespace mf
