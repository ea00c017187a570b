// The sound mix as a player hears it: 30 s of headless autoplay with sound on, a won and
// a lost stage in the middle, recorded through the real mixer, one recording per clip
// (stem) besides the whole mix. Prints the music's loudness and, for each effect, its
// short-term loudness (its loudest 400 ms window within each play) against the music's
// in the same window. Levels are unweighted RMS in dBFS. Run: build/bench/sound_mix_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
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
    // Each play goes to two mixers, the clip's own stem and the shared mix, so an effect can be
    // measured apart from the music. The voice's clip is remembered because later stop and volume
    // calls carry only the id.
    void onPlay(eng::VoiceId id, const eng::ClipPtr& clip, float volume, bool loop) override {
        const std::string& name = clip->name;
        stemOf_[id] = name;
        // Loops get no onset, as they have no fixed length to search. The length is converted to
        // output samples: 11025 samples at 22050 Hz become 22050 at 44100 Hz.
        if (!loop)
            onsets.push_back(
                {name, rendered_, size_t(double(clip->samples.size()) * kRate / clip->sampleRate)});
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
    // Turns the frame's time into whole samples and carries the fraction over, so the recording
    // does not drift from game time. A frame of 1/144 s is 306.25 samples: three frames render 306
    // and the fourth 307.
    void onAdvance() override {
        due_ += eng::engine().time().unscaledDeltaTime * kRate;
        const int frames = int(due_);
        due_ -= frames;
        std::vector<float> stereo(2 * size_t(frames));
        for (auto& [name, m] : mixers_) {
            m->render(stereo.data(), frames);
            std::vector<float>& out = stems[name];
            // The mixer writes interleaved stereo and only the first channel is kept, so a stem
            // index is a sample number and onsets can index it directly.
            for (int i = 0; i < frames; ++i) out.push_back(stereo[2 * size_t(i)]);
            m->retired().clear();
        }
        // Moves on only after all mixers have rendered the same number of frames. A play that
        // arrives before the next advance is therefore stamped with the first sample it can sound
        // in.
        rendered_ += size_t(frames);
    }

private:
    eng::Mixer& mixer(const std::string& name) {
        auto& m = mixers_[name];
        if (!m) {
            m = std::make_unique<eng::Mixer>(kRate);
            // The padding keeps stems aligned: a clip first played 10 s in starts with 441000
            // zeros, so one index means the same moment in every stem.
            stems[name].assign(rendered_, 0.0f);  // silent until its first sound
        }
        return *m;
    }
    // A voice with no remembered clip reaches the mix alone. The stem gets a copy because the
    // command is moved into the mix afterwards.
    void both(eng::VoiceId id, eng::MixCommand cmd) {
        auto it = stemOf_.find(id);
        if (it != stemOf_.end()) mixer(it->second).apply(eng::MixCommand(cmd));
        mixer(kMix).apply(std::move(cmd));
    }
    void all(const eng::MixCommand& cmd) {
        for (auto& [name, m] : mixers_) m->apply(eng::MixCommand(cmd));
    }
    std::map<std::string, std::unique_ptr<eng::Mixer>> mixers_;
    // Entries outlive a stop; a reused id is overwritten by its next play.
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
    // The sums add decibels, so the means are averages of dB values, not of energy. minOver starts
    // huge so that the first play replaces it.
    double effect = 0, music = 0, minOver = 1e9;  // sums, then means
};

void BM_SoundMix(benchmark::State& state) {
    const std::string kMusic = mf::kMusicClip;
    std::map<std::string, Levels> table;
    double musicDb = 0;
    for (auto _ : state) {
        // Borrowed pointer: the engine owns the recorder, so the stems must be read before
        // shutdown.
        StemRecorder* rec = nullptr;
        const std::string dir = bench_game::bootHeadlessGame("sound_mix_bench", "record", [&rec] {
            auto recorder = std::make_unique<StemRecorder>();
            rec = recorder.get();
            eng::engine().setAudioDevice(std::move(recorder));
        });
        {
            // The inner block destroys the bot before the game is uninstalled.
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
        for (const auto& on : rec->onsets) {
            if (on.clip == kMusic) continue;
            Levels& l = table[on.clip];
            const std::vector<float>& stem = rec->stems[on.clip];
            double e = -120, m = -120;
            // Last window start that still lies within the play. A 1 s effect is searched at 13
            // starts, 50 ms apart; one shorter than the window gets a single window, which
            // includes whatever follows it in the stem.
            const size_t last = on.at + (on.length > window ? on.length - window : 0);
            for (size_t from = on.at; from <= last; from += kRate / 20) {
                const double here = rmsDb(stem, from, window);
                // The music level is replaced together with the effect's, so both come from the
                // same window; on a tie the earliest window stays.
                if (here > e) {
                    e = here;
                    m = rmsDb(music, from, window);
                }
            }
            ++l.count;
            l.effect += e;
            l.music += m;
            l.minOver = std::min(l.minOver, e - m);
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
        // The count is at least 1, since a table entry is created only where a play is added.
        const double e = l.effect / l.count, m = l.music / l.count;
        std::printf("%-10s %6d %12.1f %12.1f %12.1f %12.1f\n", name.c_str(), l.count, e, m, e - m,
                    l.minOver);
        state.counters[name + "_dBFS"] = e;
        state.counters[name + "_over_music_dB"] = e - m;
    }
    state.counters["music_dBFS"] = musicDb;
}
// The table outlives the loop, so further iterations would add their plays to the same means,
// while the music level would be the last session's alone.
BENCHMARK(BM_SoundMix)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
