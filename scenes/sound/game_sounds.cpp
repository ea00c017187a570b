// Recipes for the game's sounds. The pitched effects use notes of C major, the
// music's key, so they never clash with it (the sad fail slide aside). Phone speakers give almost
// nothing below ~250 Hz, so even the "low" sounds carry their weight in harmonics above that.
// The music lives between 250 Hz and 1 kHz (its melody on a marimba up to B5): the sounds a
// player must notice on every merge and press are glass and ticks above 1.2 kHz, a register
// and timbre of their own, so they stand out by sound, not only by loudness.
#include "scenes/sound/game_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "engine/synth.h"

namespace mf {

namespace {

namespace sy = eng::synth;
using sy::Buffer;
using sy::Wave;

// ---- Instruments shared by several recipes ---------------------------------

// A mallet on a wooden bar: the fundamental plus the bar's inharmonic fourth
// partial, which dies quickly and gives the knock.
Buffer marimba(double hz, double ring, float brightness = 0.2f) {
    Buffer body = sy::tone(Wave::Sine, hz, hz, ring);
    sy::applyDecay(body, {0.002, ring * 0.38, 0.02});
    Buffer knock = sy::tone(Wave::Sine, hz * 3.93, hz * 3.93, 0.08);
    sy::applyDecay(knock, {0.001, 0.018, 0.01});
    sy::mixInto(body, knock, 0, brightness);
    return body;
}

// Two slightly detuned saws under a low-pass: a soft brass for the fanfare.
Buffer brass(double hz, double hold, const sy::Adsr& env, double cutoff) {
    const std::size_t n = sy::sampleCount(env.length(hold));
    Buffer out(n);
    sy::Oscillator(Wave::Saw).addTo(out, hz * 1.0025, 0.5f);
    sy::Oscillator(Wave::Saw, 0.37).addTo(out, hz / 1.0025, 0.5f);
    sy::filter(out, sy::Biquad::lowPass(cutoff, 0.8));
    sy::applyAdsr(out, env, hold);
    return out;
}

// A soft reed (filtered square) with delayed vibrato, for the sad fail motif.
Buffer reed(double hz, double hold, double vibratoDepth, double release) {
    const sy::Adsr env{0.03, 0.1, 0.8, release};
    Buffer out(sy::sampleCount(env.length(hold)));
    sy::Oscillator osc(Wave::Square);
    sy::Oscillator lfo(Wave::Sine);
    sy::Biquad lp = sy::Biquad::lowPass(hz * 3.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sy::kSampleRate;
        // Vibrato fades in, as a player would lean into a held note.
        const double depth = vibratoDepth * std::min(1.0, t / 0.3);
        const double bend = 1 + depth * lfo.next(5.5);
        out[i] = lp.process(osc.next(hz * bend));
    }
    sy::applyAdsr(out, env, hold);
    return out;
}

// A small glass bell: FM at a whole-number ratio rings clear and sweet (not metallic), and
// the fast-falling index gives it a bright strike that settles into a pure tone.
Buffer glass(double hz, double ring) {
    sy::FmBell g;
    g.ratio = 2.0;
    g.index = 1.1;
    g.indexTau = 0.03;
    g.env = {0.001, ring * 0.35, 0.02};
    return sy::fmBell(hz, ring, g);
}

// Keeps a sound out of the music's register: two sections, so the melody's notes (660 Hz,
// 988 Hz) are well down.
void clearOfTheMusic(Buffer& buf, double cutoffHz) {
    for (int i = 0; i < 2; ++i) sy::filter(buf, sy::Biquad::highPass(cutoffHz, 0.7071));
}

// ---- Effects ---------------------------------------------------------------

// A crisp, dry tick high above the music: a quick falling blip with a click on top.
// Short and soft-edged enough for the many presses of the menus.
Buffer button() {
    Buffer out = sy::tone(Wave::Sine, 3000, 2300, 0.06);
    sy::applyDecay(out, {0.001, 0.015, 0.008});
    Buffer click = sy::tone(Wave::Triangle, 4400, 4000, 0.015);
    sy::applyDecay(click, {0.0005, 0.003, 0.004});
    sy::mixInto(out, click, 0, 0.3f);
    clearOfTheMusic(out, 1500);
    sy::lowPass(out, 9000);
    sy::fadeEdges(out, 0.001, 0.005);
    sy::normalise(out, 0.75f);
    return out;
}

// The merge: a bubble "pop" (a fast upward chirp) that lands on a little glass bell, G6
// with C7 above: bright and sweet, a timbre the music has nowhere, and above its melody.
// No noise, so it does not tire the ear on every merge.
Buffer merge() {
    Buffer out = sy::tone(Wave::Sine, 1100, 2600, 0.04);
    sy::applyDecay(out, {0.001, 0.014, 0.01});
    sy::mixInto(out, glass(sy::midiToHz(91), 0.4), sy::sampleCount(0.012), 0.9f);    // G6
    sy::mixInto(out, glass(sy::midiToHz(96), 0.28), sy::sampleCount(0.012), 0.45f);  // C7
    clearOfTheMusic(out, 1200);
    sy::lowPass(out, 8000);
    sy::fadeEdges(out, 0.001, 0.01);
    // Dense rather than peaky: the soft clip lifts the ring against the attack.
    sy::normalise(out, 1.3f);
    sy::softClip(out);
    sy::normalise(out, 0.95f);
    return out;
}

// A bigger merge: the same glass, two notes (G6 then C7) and a high glint.
Buffer comBall() {
    Buffer out = sy::tone(Wave::Sine, 1200, 2800, 0.035);
    sy::applyDecay(out, {0.001, 0.012, 0.01});
    sy::mixInto(out, glass(sy::midiToHz(91), 0.25), sy::sampleCount(0.01), 0.8f);
    sy::mixInto(out, glass(sy::midiToHz(96), 0.4), sy::sampleCount(0.09), 0.9f);
    sy::FmBell glint;
    glint.ratio = 3.5;
    glint.index = 1.2;
    glint.env = {0.002, 0.12, 0.02};
    sy::mixInto(out, sy::fmBell(sy::midiToHz(103), 0.35, glint), sy::sampleCount(0.09), 0.12f);
    clearOfTheMusic(out, 1200);
    sy::lowPass(out, 8000);
    sy::fadeEdges(out, 0.001, 0.01);
    sy::normalise(out, 0.65f);
    return out;
}

// A ball dropping in: a soft wooden thud that falls in pitch, with a breath of
// low-passed noise for the contact.
Buffer down() {
    Buffer out = sy::tone(Wave::Triangle, 420, 160, 0.2);
    sy::applyDecay(out, {0.002, 0.045, 0.02});
    sy::lowPass(out, 1400);
    Buffer puff = sy::noise(0xd0a1, 0.05);
    sy::filter(puff, sy::Biquad::lowPass(900, 0.7));
    sy::applyDecay(puff, {0.001, 0.012, 0.01});
    sy::mixInto(out, puff, 0, 0.35f);
    sy::fadeEdges(out, 0.001, 0.01);
    sy::normalise(out, 0.6f);
    return out;
}

// Fanfare: a quick rising arpeggio C-E-G into a held C major chord, with bell
// sparkles on top. The sound player plays it at 0.3, so it is made at full level.
Buffer win() {
    const sy::Adsr stab{0.01, 0.08, 0.6, 0.12};
    const sy::Adsr chordEnv{0.02, 0.25, 0.75, 0.6};
    Buffer out;
    const int arp[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = sy::sampleCount(0.11 * i);
        sy::mixInto(out, brass(sy::midiToHz(arp[i]), 0.09, stab, 3000), at, 0.55f);
        sy::mixInto(out, marimba(sy::midiToHz(arp[i] + 12), 0.3), at, 0.45f);
    }
    const std::size_t chordAt = sy::sampleCount(0.33);
    for (int m : {60, 67, 72, 76, 79, 84}) {
        sy::mixInto(out, brass(sy::midiToHz(m), 0.9, chordEnv, 2600), chordAt, 0.28f);
    }
    sy::mixInto(out, marimba(sy::midiToHz(84), 0.6), chordAt, 0.6f);
    sy::FmBell sparkle;
    sparkle.ratio = 3.5;
    sparkle.index = 1.0;
    sparkle.env = {0.002, 0.35, 0.05};
    const int glints[] = {88, 91, 96, 100};
    for (int i = 0; i < 4; ++i) {
        sy::mixInto(out, sy::fmBell(sy::midiToHz(glints[i]), 0.9, sparkle),
                    chordAt + sy::sampleCount(0.07 * i), 0.12f);
    }
    sy::echo(out, 0.16, 0.25f, 0.2f, false);
    sy::trimTail(out, 0.003f, 0.05);
    sy::fadeEdges(out, 0.001, 0.05);
    // Driven hard into the soft clip for density: at 0.3 it must still sound as big as
    // the fail sting at full volume.
    sy::normalise(out, 3.0f);
    sy::softClip(out);
    sy::normalise(out, 0.95f);
    return out;
}

// The classic sad slide: G-F#-F, then a long E that wobbles. Mellow, not a buzzer.
Buffer fail() {
    Buffer out;
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        sy::mixInto(out, reed(sy::midiToHz(notes[i]), 0.26, 0.0, 0.12), sy::sampleCount(0.34 * i),
                    1.0f);
    }
    // The last note dies away slowly; a low octave underneath gives it its "waah".
    sy::mixInto(out, reed(sy::midiToHz(64), 0.75, 0.012, 0.4), sy::sampleCount(1.02), 1.0f);
    sy::mixInto(out, reed(sy::midiToHz(52), 0.75, 0.012, 0.4), sy::sampleCount(1.02), 0.4f);
    sy::fadeEdges(out, 0.001, 0.05);
    // Sustained, so it sounds louder than its peak: kept lower than the pops, and no
    // louder than the win fanfare, which is played at 0.3.
    sy::normalise(out, 0.3f);
    return out;
}

// ---- Music -----------------------------------------------------------------

// 112 bpm makes a beat exactly 23625 samples, so the 64-beat loop has no
// rounding at its seam.
constexpr double kBpm = 112;
constexpr double kBars = 16;
constexpr double kLoopBeats = kBars * 4;

struct Bar {
    int root;      // bass note
    int chord[3];  // pad voicing
};

// I-V-vi-IV twice, then a lift through IV-V-iii-vi that ends on V to lead back.
constexpr Bar kBarsOfLoop[16] = {
    {48, {60, 64, 67}},  // C
    {43, {59, 62, 67}},  // G
    {45, {57, 60, 64}},  // Am
    {41, {57, 60, 65}},  // F
    {48, {60, 64, 67}},  // C
    {43, {59, 62, 67}},  // G
    {41, {57, 60, 65}},  // F
    {43, {59, 62, 67}},  // G
    {41, {57, 60, 65}},  // F
    {43, {59, 62, 67}},  // G
    {40, {59, 64, 67}},  // Em
    {45, {57, 60, 64}},  // Am
    {41, {57, 60, 65}},  // F
    {43, {59, 62, 67}},  // G
    {48, {60, 64, 67}},  // C
    {43, {59, 62, 67}},  // G
};

// The melody: {midi, beat within the bar, beats}, one line per bar.
struct MelodyNote {
    int midi;
    double beat;
    double beats;
};
const std::vector<std::vector<MelodyNote>>& melody() {
    static const std::vector<std::vector<MelodyNote>> m = {
        {{76, 0, 1}, {79, 1, .5}, {76, 1.5, .5}, {72, 2, 1}, {74, 3, .5}, {76, 3.5, .5}},
        {{74, 0, 1.5}, {71, 1.5, .5}, {67, 2, 1}, {71, 3, .5}, {74, 3.5, .5}},
        {{72, 0, 1}, {76, 1, .5}, {81, 1.5, 1.5}, {79, 3, 1}},
        {{77, 0, 1.5}, {76, 1.5, .5}, {72, 2, 2}},
        {{76, 0, .5}, {79, .5, .5}, {84, 1, 1}, {83, 2, .5}, {79, 2.5, .5}, {76, 3, 1}},
        {{74, 0, 1}, {79, 1, 1}, {83, 2, 1}, {81, 3, .5}, {79, 3.5, .5}},
        {{81, 0, 1}, {77, 1, .5}, {81, 1.5, .5}, {84, 2, 1}, {81, 3, 1}},
        {{79, 0, 1.5}, {77, 1.5, .5}, {74, 2, 1}, {71, 3, 1}},
        {{69, 0, .5}, {72, .5, .5}, {77, 1, 1}, {76, 2, .5}, {77, 2.5, .5}, {81, 3, 1}},
        {{79, 0, 1.5}, {74, 1.5, .5}, {71, 2, 1}, {74, 3, 1}},
        {{76, 0, 1}, {79, 1, .5}, {83, 1.5, 1.5}, {79, 3, 1}},
        {{81, 0, 1.5}, {76, 1.5, .5}, {72, 2, 1}, {76, 3, .5}, {79, 3.5, .5}},
        {{77, 0, .5}, {81, .5, .5}, {84, 1, 1.5}, {81, 2.5, .5}, {77, 3, 1}},
        {{79, 0, .5}, {83, .5, .5}, {86, 1, 1}, {83, 2, .5}, {79, 2.5, .5}, {74, 3, 1}},
        {{76, 0, 1}, {72, 1, .5}, {76, 1.5, .5}, {79, 2, 2}},
        {{77, 0, 1}, {76, 1, .5}, {74, 1.5, .5}, {71, 2, 1}, {74, 3, 1}},
    };
    return m;
}

std::vector<sy::Note> melodyNotes() {
    std::vector<sy::Note> out;
    for (std::size_t bar = 0; bar < melody().size(); ++bar) {
        for (const MelodyNote& n : melody()[bar]) {
            // Downbeats a little stronger, the way a player phrases.
            const float vel = n.beat == 0 ? 1.0f : (n.beat == 2 ? 0.9f : 0.78f);
            out.push_back({static_cast<double>(n.midi), bar * 4.0 + n.beat, n.beats, vel});
        }
    }
    return out;
}

std::vector<sy::Note> bassNotes() {
    std::vector<sy::Note> out;
    for (int bar = 0; bar < 16; ++bar) {
        const double r = kBarsOfLoop[bar].root;
        out.push_back({r, bar * 4.0, 1.4, 1});
        out.push_back({r, bar * 4.0 + 2, 0.9, 0.85f});
        out.push_back({r + 7, bar * 4.0 + 3, 0.9, 0.7f});
    }
    return out;
}

// Sparse glockenspiel on every other bar: the chord's top note two octaves up.
std::vector<sy::Note> bellNotes() {
    std::vector<sy::Note> out;
    for (int bar = 0; bar < 16; bar += 2) {
        const int top = kBarsOfLoop[bar].chord[2] + 24;
        out.push_back({static_cast<double>(top), bar * 4.0, 1, 1});
        out.push_back({static_cast<double>(top - 5), bar * 4.0 + 2.5, 1, 0.6f});
    }
    return out;
}

Buffer padVoice(double hz, double hold) {
    const sy::Adsr env{0.35, 0.4, 0.75, 0.7};
    Buffer out(sy::sampleCount(env.length(hold)));
    sy::Oscillator(Wave::Triangle).addTo(out, hz, 0.6f);
    sy::Oscillator(Wave::Saw, 0.21).addTo(out, hz * 1.004, 0.2f);
    sy::Oscillator(Wave::Saw, 0.64).addTo(out, hz / 1.004, 0.2f);
    sy::filter(out, sy::Biquad::lowPass(1300, 0.6));
    sy::applyAdsr(out, env, hold);
    return out;
}

// One sustained chord per bar. Chords repeat, so each is rendered once (from
// notes rendered once) and placed whole: mixing dominates the render time.
void addPads(sy::Sequencer& band) {
    const double hold = 3.7 * band.secondsPerBeat();
    std::map<int, Buffer> notes;
    std::map<std::array<int, 3>, Buffer> chords;
    for (int bar = 0; bar < 16; ++bar) {
        const std::array<int, 3> key = {kBarsOfLoop[bar].chord[0], kBarsOfLoop[bar].chord[1],
                                        kBarsOfLoop[bar].chord[2]};
        auto [chord, fresh] = chords.try_emplace(key);
        if (fresh) {
            for (int m : key) {
                auto [note, made] = notes.try_emplace(m);
                if (made) note->second = padVoice(sy::midiToHz(m), hold);
                sy::mixInto(chord->second, note->second, 0);
            }
        }
        band.addHit(bar * 4.0, chord->second, 0.16f);
    }
}

Buffer bassVoice(double hz, double hold) {
    // Triangle for the harmonics a phone can play, sine for weight on headphones.
    Buffer out(sy::sampleCount(hold + 0.12));
    sy::Oscillator(Wave::Triangle).addTo(out, hz, 0.55f);
    sy::Oscillator(Wave::Sine).addTo(out, hz, 0.45f);
    sy::lowPass(out, 900);
    sy::applyDecay(out, {0.006, 0.3, 0.08});
    return out;
}

Buffer kick() {
    Buffer out = sy::tone(Wave::Sine, 160, 48, 0.22);
    sy::applyDecay(out, {0.002, 0.07, 0.03});
    return out;
}

Buffer hat(std::uint32_t seed) {
    Buffer out = sy::noise(seed, 0.05);
    sy::filter(out, sy::Biquad::highPass(7000, 0.7));
    sy::applyDecay(out, {0.001, 0.01, 0.01});
    return out;
}

Buffer snap() {
    Buffer out = sy::noise(0x5a5a, 0.14);
    sy::filter(out, sy::Biquad::bandPass(1700, 1.1));
    sy::applyDecay(out, {0.001, 0.035, 0.02});
    return out;
}

Buffer music() {
    sy::Sequencer lead(kBpm, kLoopBeats);
    // The mallet rings the same whatever the written length, so one render per pitch.
    std::map<double, Buffer> mallets;
    auto mallet = [&mallets](double hz, double, float) {
        auto [it, fresh] = mallets.try_emplace(hz);
        if (fresh) it->second = marimba(hz, 0.75);
        return it->second;
    };
    lead.addCached(melodyNotes(), mallet, 0.55f);
    sy::FmBell glock;
    glock.ratio = 3.5;
    glock.index = 1.4;
    glock.env = {0.002, 0.45, 0.05};
    lead.addCached(
        bellNotes(), [glock](double hz, double, float) { return sy::fmBell(hz, 1.3, glock); },
        0.14f);
    Buffer out = lead.take();
    // A dotted-eighth echo gives the mallets some room; it wraps with the loop.
    sy::echo(out, 0.75 * 60 / kBpm, 0.3f, 0.25f, true);

    sy::Sequencer band(kBpm, kLoopBeats);
    addPads(band);
    band.addCached(
        bassNotes(), [](double hz, double hold, float) { return bassVoice(hz, hold); }, 0.32f);
    const Buffer k = kick(), sn = snap(), h1 = hat(0x1111), h2 = hat(0x2222);
    for (int bar = 0; bar < 16; ++bar) {
        const double b = bar * 4.0;
        band.addHit(b, k, 0.4f);
        band.addHit(b + 2, k, 0.32f);
        band.addHit(b + 1, sn, 0.12f);
        band.addHit(b + 3, sn, 0.12f);
        for (int i = 0; i < 4; ++i) {
            band.addHit(b + i + 0.5, i % 2 ? h2 : h1, i % 2 ? 0.05f : 0.07f);  // off-beat hats
        }
    }
    sy::mixInto(out, band.take(), 0, 1.0f, true);
    // A bed under the game: the merge pop must stand well above it.
    sy::normalise(out, 0.26f);
    return out;
}

// ---- Registry --------------------------------------------------------------

using Recipe = Buffer (*)();
struct Entry {
    const char* name;
    Recipe make;
    std::size_t deferredFrames;  // above 0: made when first heard, this long
};
// The music is a whole loop: 6 MB of samples that a headless run never hears.
const Entry kRecipes[] = {
    {kButtonClip, &button, 0},
    {kWinClip, &win, 0},
    {kFailClip, &fail, 0},
    {kComBallClip, &comBall, 0},
    {kDownClip, &down, 0},
    {kMergeClip, &merge, 0},
    {kMusicClip, &music, sy::Sequencer(kBpm, kLoopBeats).sampleAt(kLoopBeats)},
};

}  // namespace

const std::vector<std::string>& gameClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : kRecipes) n.emplace_back(e.name);
        return n;
    }();
    return names;
}

eng::ClipPtr makeGameClip(const std::string& name) {
    for (const Entry& e : kRecipes) {
        if (name != e.name) continue;
        auto clip = std::make_shared<eng::AudioClip>();
        clip->name = name;
        clip->sampleRate = sy::kSampleRate;
        if (e.deferredFrames > 0) {
            clip->deferredFrames = e.deferredFrames;
            clip->render = e.make;
        } else {
            clip->samples = e.make();
        }
        return clip;
    }
    return nullptr;
}

}  // namespace mf
