// The host activity's messages: arbitrary (object, method, text) triples delivered to the
// real bridge. Only the four registered messages may have an effect, a video's outcome
// runs at most one of its callbacks, once, and no message makes a host call.
//
// Input: one message per line, "OBJECT<TAB>METHOD<TAB>TEXT" (a line without tabs is an
// object with an empty method). Two lines are directions instead: "arm" starts a video
// with fresh callbacks, "chain" does too, with callbacks that start the next video
// themselves (as the game's retry buttons do). A video is armed when the input starts.
// Messages up to a direction are delivered together, as in one frame.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "fuzz_check.h"
#include "host/record_host.h"
#include "platform/native_bridge.h"

namespace {

using mf::NativeBridge;

constexpr double kUntouched = -1e9;  // the interstitial clock before any message

struct Message {
    std::string object, method, text;
};

struct Step {
    enum Kind { kMessage, kArm, kChain } kind;
    Message msg;
};

std::vector<Step> parseInput(const std::string& input) {
    std::vector<Step> steps;
    size_t start = 0;
    while (start <= input.size()) {
        size_t nl = input.find('\n', start);
        if (nl == std::string::npos) nl = input.size();
        std::string line = input.substr(start, nl - start);
        start = nl + 1;
        if (line == "arm") {
            steps.push_back({Step::kArm, {}});
        } else if (line == "chain") {
            steps.push_back({Step::kChain, {}});
        } else {
            Message m;
            size_t t1 = line.find('\t');
            m.object = line.substr(0, t1);
            if (t1 != std::string::npos) {
                size_t t2 = line.find('\t', t1 + 1);
                m.method = line.substr(t1 + 1, t2 == std::string::npos ? t2 : t2 - t1 - 1);
                if (t2 != std::string::npos) m.text = line.substr(t2 + 1);
            }
            steps.push_back({Step::kMessage, std::move(m)});
        }
    }
    return steps;
}

// The callbacks that ran, as (video, outcome): 's', 'f' or 'e'.
using Runs = std::vector<std::pair<int, char>>;

// What the bridge should have done, worked out from the messages alone.
struct Model {
    int video = 0;
    bool armed = false, chain = false;
    Runs runs;
    double timer = kUntouched;
    size_t hostCalls = 0;  // each started video asks the host once

    void arm(bool chained) { ++video, armed = true, chain = chained, ++hostCalls; }
    void receive(const Message& m) {
        if (m.object != "NativeBridge") return;
        char outcome = m.method == "SuccessCallback_RewardAd" ? 's'
                       : m.method == "FailCallback_RewardAd"  ? 'f'
                       : m.method == "ErrorCallback_RewardAd" ? 'e'
                                                              : 0;
        if (!outcome && m.method != "InterstitialAd_Closed") return;
        timer = eng::engine().time().time;
        if (!outcome || !armed) return;
        runs.emplace_back(video, outcome);
        armed = false;
        if (chain) arm(false);
    }
};

struct Harness {
    NativeBridge* bridge = nullptr;
    mf::RecordHost* host = nullptr;
    int video = 0;
    Runs runs;

    NativeBridge::rewardCallback_Delegate callback(int v, char outcome, bool chained) {
        return [this, v, outcome, chained] {
            runs.emplace_back(v, outcome);
            if (chained) arm(false);
        };
    }
    void arm(bool chained) {
        ++video;
        bridge->ShowRewardedVideoAd(callback(video, 's', chained), callback(video, 'f', chained),
                                    callback(video, 'e', chained));
    }
};

Harness& harness() {
    static Harness h = [] {
        eng::setLogQuiet(true);
        eng::EngineConfig cfg;
        cfg.headless = true;
        FUZZ_CHECK(eng::engine().init(cfg), "the headless engine does not start");
        Harness made;
        auto host = std::make_unique<mf::RecordHost>("en");
        made.host = host.get();
        eng::engine().android().setActivity(std::move(host));
        made.bridge = NativeBridge::Instance();
        made.bridge->Init();
        return made;
    }();
    return h;
}

void expectMatches(const Harness& h, const Model& model) {
    FUZZ_CHECK(NativeBridge::Instance() == h.bridge && h.bridge->alive(),
               "the bridge was replaced");
    FUZZ_CHECK(h.runs == model.runs, std::to_string(h.runs.size()) + " callbacks ran, expected " +
                                         std::to_string(model.runs.size()));
    for (size_t i = 1; i < h.runs.size(); ++i)
        FUZZ_CHECK(h.runs[i].first != h.runs[i - 1].first, "a video ran two of its callbacks");
    FUZZ_CHECK(h.bridge->timer_InterstitialAd == model.timer,
               "the interstitial clock moved on a message that should have no effect, or "
               "stood still on one that should");
    const bool armed = bool(h.bridge->rewardSuccessCallback);
    FUZZ_CHECK(armed == model.armed && armed == bool(h.bridge->rewardFailCallback) &&
                   armed == bool(h.bridge->rewardErrorCallback),
               "the stored callbacks are not what the messages left");
    FUZZ_CHECK(h.host->calls().size() == model.hostCalls, "a message made a host call");
    FUZZ_CHECK(h.bridge->timeInterival_InterstitialAd == 50, "the interstitial interval changed");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& h = harness();
    (void)eng::takeLogLines();
    h.bridge->rewardSuccessCallback = h.bridge->rewardFailCallback = h.bridge->rewardErrorCallback =
        nullptr;
    h.bridge->timer_InterstitialAd = kUntouched;
    h.host->clearCalls();
    h.runs.clear();
    h.video = 0;

    Model model;
    h.arm(false);
    model.arm(false);
    auto deliver = [&] {
        eng::engine().android().deliver();
        expectMatches(h, model);
    };
    for (const Step& s : parseInput(std::string(reinterpret_cast<const char*>(data), size))) {
        if (s.kind == Step::kMessage) {
            eng::engine().android().sendMessage(s.msg.object, s.msg.method, s.msg.text);
            model.receive(s.msg);
            continue;
        }
        deliver();
        h.arm(s.kind == Step::kChain);
        model.arm(s.kind == Step::kChain);
    }
    deliver();
    return 0;
}
