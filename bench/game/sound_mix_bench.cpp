// The sound mix as a player hears it: 30 s of headless autoplay with sound on, a won and
// a lost stage in the middle, recorded through the real mixer, one recording per clip
// (stem) besides the whole mix. Prints the music's loudness and, for each effect, its
// short-term loudness (its loudest 400 ms window within each play) against the music's
// in the same window. Levels are unweighted RMS in dBFS. Then the same by band: where each
// sound's energy lies (share per band over the session) and, in the band where an effect is
// loudest, its level over the music's there, in the same window: an effect that shares the
// music's register stands out by loudness alone, one in a band of its own by sound.
// Run: build/bench/sound_mix_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/src/audio/mixer.h"
#include "engine/store.h"
#include "engine/synth.h"
#include "headless_game.h"
#include "platform/common_fun.h"
#include "scenes/game.h"
#include "scenes/sound/game_sounds.h"

namespace {

constexpr int kRate = 44100;
constexpr const char* kMix = "(mix)";

// An output that mixes every clip into its own stem, and everything into the mix.
class StemRecorder final : public eng::AudioDevice {
public:
    struct Onset {
        std::string clip;
        size_t at;      // sample
        size_t length;  // samples
    };
    std::map<std::string, std::vector<float>> stems;
    std::vector<Onset> onsets;

    int open() override { return 0; }
    void close() override {}
    bool isOpen() const override { return true; }
    const char* backendName() const override { return "stems"; }

protected:
    void onPlay(eng::VoiceId id, const eng::ClipPtr& clip, float volume, bool loop) override {
        const std::string& name = clip->name;
        stemOf_[id] = name;
        if (!loop)
            onsets.push_back(
                {name, rendered_, size_t(double(clip->frames()) * kRate / clip->sampleRate)});
        mixer(name).apply({eng::MixCommand::Kind::Play, id, clip, volume, loop});
        mixer(kMix).apply({eng::MixCommand::Kind::Play, id, clip, volume, loop});
    }
    void onStop(eng::VoiceId id) override { both(id, {eng::MixCommand::Kind::Stop, id}); }
    void onSetVolume(eng::VoiceId id, float v) override {
        both(id, {eng::MixCommand::Kind::SetVolume, id, nullptr, v});
    }
    void onStopAll() override { all({eng::MixCommand::Kind::StopAll}); }
    void onMasterVolume(float v) override {
        all({eng::MixCommand::Kind::Master, eng::kNoVoice, nullptr, v});
    }
    void onPause(bool p) override {
        all({eng::MixCommand::Kind::Pause, eng::kNoVoice, nullptr, 1, p});
    }
    void onAdvance() override {
        due_ += eng::engine().time().unscaledDeltaTime * kRate;
        const int frames = int(due_);
        due_ -= frames;
        std::vector<float> stereo(2 * size_t(frames));
        for (auto& [name, m] : mixers_) {
            m->render(stereo.data(), frames);
            std::vector<float>& out = stems[name];
            for (int i = 0; i < frames; ++i) out.push_back(stereo[2 * size_t(i)]);
            m->retired().clear();
        }
        rendered_ += size_t(frames);
    }

private:
    eng::Mixer& mixer(const std::string& name) {
        auto& m = mixers_[name];
        if (!m) {
            m = std::make_unique<eng::Mixer>(kRate);
            stems[name].assign(rendered_, 0.0f);  // silent until its first sound
        }
        return *m;
    }
    void both(eng::VoiceId id, eng::MixCommand cmd) {
        auto it = stemOf_.find(id);
        if (it != stemOf_.end()) mixer(it->second).apply(eng::MixCommand(cmd));
        mixer(kMix).apply(std::move(cmd));
    }
    void all(const eng::MixCommand& cmd) {
        for (auto& [name, m] : mixers_) m->apply(eng::MixCommand(cmd));
    }
    std::map<std::string, std::unique_ptr<eng::Mixer>> mixers_;
    std::map<eng::VoiceId, std::string> stemOf_;
    size_t rendered_ = 0;
    double due_ = 0;
};

double rmsDb(const std::vector<float>& s, size_t from, size_t n) {
    double sum = 0;
    size_t end = std::min(s.size(), from + n), count = 0;
    for (size_t i = from; i < end; ++i, ++count) sum += double(s[i]) * s[i];
    if (count == 0 || sum <= 0) return -120;
    return 10 * std::log10(sum / double(count));
}

struct Levels {
    int count = 0;
    double effect = 0, music = 0, minOver = 1e9;  // sums, then means
};

// Bands of about an octave or two, from the phone speaker's floor up.
struct Band {
    const char* name;
    double low, high;  // Hz; 0: open below, above Nyquist: open above
};
constexpr Band kBands[] = {{"<250", 0, 250},      {"250-1k", 250, 1000}, {"1k-2k", 1000, 2000},
                           {"2k-4k", 2000, 4000}, {"4k-8k", 4000, 8000}, {">8k", 8000, 1e9}};
constexpr size_t kBandCount = std::size(kBands);

// The part of `s` inside `band`: two second-order sections at each edge, so a band keeps
// little of its neighbours' energy.
std::vector<float> bandOf(const std::vector<float>& s, const Band& band) {
    eng::synth::Buffer out(s.begin(), s.end());
    for (int i = 0; i < 2; ++i) {
        if (band.low > 0)
            eng::synth::filter(out, eng::synth::Biquad::highPass(band.low, 0.7071, kRate));
        if (band.high < kRate / 2)
            eng::synth::filter(out, eng::synth::Biquad::lowPass(band.high, 0.7071, kRate));
    }
    return out;
}

double energy(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return sum;
}

struct BandLevels {
    std::array<double, kBandCount> share{};  // of the stem's energy over the session
    size_t loudest = 0;                      // the band with the most of it
    int count = 0;
    double effect = 0, music = 0, minOver = 1e9;  // in that band: sums, then means
};

void BM_SoundMix(benchmark::State& state) {
    const std::string kMusic = mf::kMusicClip;
    std::map<std::string, Levels> table;
    std::map<std::string, BandLevels> bands;
    std::array<double, kBandCount> musicShare{};
    double musicDb = 0;
    for (auto _ : state) {
        StemRecorder* rec = nullptr;
        const std::string dir = bench_game::bootHeadlessGame("sound_mix_bench", "record", [&rec] {
            auto recorder = std::make_unique<StemRecorder>();
            rec = recorder.get();
            eng::engine().setAudioDevice(std::move(recorder));
        });
        {
            app::Autoplay bot("normal", 1);
            for (int frame = 0; frame < 30 * 60; ++frame) {
                // The stage outcomes, at fixed moments over the music.
                if (frame == 12 * 60) mf::commonFun::soundManage("win");
                if (frame == 20 * 60) mf::commonFun::soundManage("fail");
                bot.step();
                eng::engine().runFrame();
            }
        }
        const std::vector<float>& music = rec->stems[kMusic];
        musicDb = rmsDb(music, 0, music.size());
        const size_t window = kRate * 4 / 10;
        std::vector<size_t> loudestWindow;  // per effect play, in the order of the onsets
        for (const auto& on : rec->onsets) {
            if (on.clip == kMusic) continue;
            Levels& l = table[on.clip];
            const std::vector<float>& stem = rec->stems[on.clip];
            double e = -120, m = -120;
            size_t bestFrom = on.at;
            const size_t last = on.at + (on.length > window ? on.length - window : 0);
            for (size_t from = on.at; from <= last; from += kRate / 20) {
                const double here = rmsDb(stem, from, window);
                if (here > e) {
                    e = here;
                    bestFrom = from;
                    m = rmsDb(music, from, window);
                }
            }
            ++l.count;
            l.effect += e;
            l.music += m;
            l.minOver = std::min(l.minOver, e - m);
            loudestWindow.push_back(bestFrom);
        }
        // By band: split every stem once, then measure each play in its own loudest window.
        std::array<std::vector<float>, kBandCount> musicBands;
        double musicTotal = 0;
        for (size_t b = 0; b < kBandCount; ++b) {
            musicBands[b] = bandOf(music, kBands[b]);
            musicShare[b] = energy(musicBands[b]);
            musicTotal += musicShare[b];
        }
        for (double& s : musicShare) s /= std::max(musicTotal, 1e-30);
        for (auto& [name, l] : table) {
            BandLevels& bl = bands[name];
            std::array<std::vector<float>, kBandCount> stemBands;
            double total = 0;
            for (size_t b = 0; b < kBandCount; ++b) {
                stemBands[b] = bandOf(rec->stems[name], kBands[b]);
                bl.share[b] = energy(stemBands[b]);
                total += bl.share[b];
            }
            for (double& s : bl.share) s /= std::max(total, 1e-30);
            bl.loudest =
                size_t(std::max_element(bl.share.begin(), bl.share.end()) - bl.share.begin());
            const std::vector<float>& eb = stemBands[bl.loudest];
            const std::vector<float>& mb = musicBands[bl.loudest];
            size_t play = 0;
            for (const auto& on : rec->onsets) {
                if (on.clip == kMusic) continue;
                const size_t from = loudestWindow[play++];
                if (on.clip != name) continue;
                const double e = rmsDb(eb, from, window), m = rmsDb(mb, from, window);
                ++bl.count;
                bl.effect += e;
                bl.music += m;
                bl.minOver = std::min(bl.minOver, e - m);
            }
        }
        mf::uninstallGame();
        eng::engine().shutdown();
        eng::prefs().close();
        std::filesystem::remove_all(dir);
    }
    std::printf("\nmusic over the session: %.1f dBFS RMS\n", musicDb);
    std::printf("%-10s %6s %12s %12s %12s %12s\n", "effect", "plays", "effect dBFS", "music dBFS",
                "over (mean)", "over (min)");
    for (auto& [name, l] : table) {
        const double e = l.effect / l.count, m = l.music / l.count;
        std::printf("%-10s %6d %12.1f %12.1f %12.1f %12.1f\n", name.c_str(), l.count, e, m, e - m,
                    l.minOver);
        state.counters[name + "_dBFS"] = e;
        state.counters[name + "_over_music_dB"] = e - m;
    }
    state.counters["music_dBFS"] = musicDb;

    std::printf("\nenergy share by band (%%)\n%-10s", "sound");
    for (const Band& b : kBands) std::printf(" %7s", b.name);
    std::printf("\n%-10s", "music");
    for (double s : musicShare) std::printf(" %7.1f", 100 * s);
    for (auto& [name, bl] : bands) {
        std::printf("\n%-10s", name.c_str());
        for (double s : bl.share) std::printf(" %7.1f", 100 * s);
    }
    std::printf("\n\nin the band where each effect is loudest\n");
    std::printf("%-10s %7s %12s %12s %12s %12s\n", "effect", "band", "effect dBFS", "music dBFS",
                "over (mean)", "over (min)");
    for (auto& [name, bl] : bands) {
        const double e = bl.effect / bl.count, m = bl.music / bl.count;
        std::printf("%-10s %7s %12.1f %12.1f %12.1f %12.1f\n", name.c_str(),
                    kBands[bl.loudest].name, e, m, e - m, bl.minOver);
        state.counters[name + "_band_over_music_dB"] = e - m;
        state.counters[name + "_band_over_music_min_dB"] = bl.minOver;
    }
}
BENCHMARK(BM_SoundMix)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
