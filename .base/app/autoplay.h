// The bot behind --autoplay: plays the game through the same input a player has. It
// presses the screens' buttons through their own click path and taps the play area at
// screen pixels, so everything it does could have been done by a finger.
//
// It has its own generator, seeded from --seed, so its choices never shift the game's
// random sequence: the same seed gives the same game. With the record host it also plays
// the host activity's part, answering every rewarded video (watched, aborted or failed,
// in a seeded mix) and closing every interstitial, so all those paths run too.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"

namespace eng {
class Button;
}

namespace app {

class Autoplay {
public:
    // What the bot has done so far; written to the log when it stops.
    struct Counts {
        int64_t frames = 0;
        int64_t matchesStarted = 0;
        int64_t taps = 0;   // presses on the play area (each one a drop unless refused)
        int64_t tools = 0;  // tool buttons pressed
        int64_t stagesWon = 0;
        int64_t fails = 0;
        int64_t revives = 0;  // revive presses
        int64_t levelUps = 0;
        int64_t pauses = 0;
        int64_t videosWatched = 0, videosAborted = 0, videosFailed = 0;
        int64_t interstitials = 0;
    };

    // `mode` is "normal" or "dragon".
    Autoplay(std::string mode, uint64_t seed);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Call before each frame: looks at the game and queues this frame's input.
    void step();

    const Counts& counts() const { return counts_; }

    // Every this many frames the log gets a progress line with the resident memory.
    static constexpr int64_t kProgressEvery = 10000;

private:
    // A host message the bot will send when `frame` comes.
    struct Pending {
        std::string message;
        int64_t frame = -1;
    };

    void answerHost();
    void logSavedRecord();
    void logProgress();
    bool closeHostOverlays();
    bool handleScreens();
    bool handleLevelUp();
    bool handleFail();
    bool handleWin();
    bool handlePause();
    bool handleMenu();
    void play();

    // Presses the first live button bound to `handler`; false when there is none.
    bool press(const char* handler);
    bool available(const char* handler);
    // The live buttons bound to `handler`, by object id, as UiSystem::buttonsBoundTo
    // finds them; the tree is searched once after each change, not at every look.
    const std::vector<eng::Button*>& liveButtons(const char* handler);
    // Frames a person takes to read a screen before pressing.
    void think(int minFrames, int maxFrames);
    bool chance(float p);

    // Where on the current board the current ball should go, in world x.
    float chooseDropX();
    // A screen y on the play area (where a press reaches it), or a negative value.
    float playAreaY(eng::Vec2 screenAt);
    void tap(float worldX);

    std::string mode_;
    eng::Random rng_;
    Counts counts_;
    int64_t frame_ = 0;
    int wait_ = 0;
    bool releasePending_ = false;
    eng::Vec2 releaseAt_;
    Pending videoAnswer_;
    Pending interstitialAnswer_;
    std::string lastSaved_;
    // Every active button by handler, in object id order, as found at buttonsEpoch_.
    std::unordered_map<std::string, std::vector<eng::Button*>> buttons_;
    uint64_t buttonsEpoch_ = ~0ull;
    std::vector<eng::Button*> live_;
    // Per-screen decisions, keyed by the screen object's id so a new screen decides anew.
    uint64_t failScreen_ = 0;
    int failRevives_ = 0;
    bool failWaitsOut_ = false;
    uint64_t levelUpScreen_ = 0;
    bool levelUpVideoTried_ = false;
    uint64_t winScreen_ = 0;
    int64_t lastGameState_ = 0;
};

}  // namespace app
