// The app's life on a device, driven headless: background and foreground, a full-screen ad
// holding the game, the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/tween.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

// Counts its updates and the timer and message it was given.
struct Ticker : Component {
    int updates = 0, timers = 0, messages = 0;
    Ticker() {
        registerOp("tick", [this] { ++timers; });
        registerMessage("hello", [this](const std::string&) { ++messages; });
    }
    void update() override { ++updates; }
};

class LifecycleTest : public EngineTest {
protected:
    // Puts back the engine state that the tests change. The listeners, writers and back handlers
    // capture locals of the test body by reference, so they must not stay registered after it.
    // Audio focus and the focus-lost handler aren't covered here: a test that changes them
    // restores them itself.
    void TearDown() override {
        engine().holdGame(false);
        engine().enterForeground();
        engine().clearLifecycleListeners();
        engine().setBackHandler({});
        engine().clearStoreWriters();
    }
};

// Store writers run after everything else of a frame, held or not, out of the frame, and
// before the store is written on going to the background.
TEST_F(LifecycleTest, StoreWritersRunLastInEachFrameAndBeforeTheBackgroundWrite) {
    Object* o = Object::create("ticker");
    auto* t = o->add<Ticker>();
    // With no delay the timer fires in the first frame, so the writer can show that it runs after
    // both the updates and the timers.
    t->invoke("tick", 0);
    std::vector<std::string> seen;
    engine().addStoreWriter([&] {
        seen.push_back(std::string(engine().inFrame() ? "in" : "out") + " u" +
                       std::to_string(t->updates) + " t" + std::to_string(t->timers));
    });
    EXPECT_FALSE(engine().inFrame());
    frames(1);
    engine().holdGame(true);
    frames(1);
    engine().holdGame(false);
    engine().enterBackground();
    // One entry each for the normal frame, the held frame and the move to the background. The
    // counts stay at 1 because the held frame runs no update.
    EXPECT_EQ(seen, (std::vector<std::string>{"out u1 t1", "out u1 t1", "out u1 t1"}));
}

TEST_F(LifecycleTest, AHeldGameRunsNoGameFrameButTakesMessagesAndKeepsTheWallClock) {
    Object* o = Object::create("ticker");
    auto* t = o->add<Ticker>();
    t->invoke("tick", 0.5f);
    tw::moveLocal(o, {10, 0, 0}, 1.0f);
    frames(1);
    const int updates = t->updates;
    // A copy, so it keeps the values from before the hold while the engine's own clock can move.
    const Time before = engine().time();
    const int64_t wall = engine().time().wallClockMs();

    engine().holdGame(true);
    EXPECT_TRUE(engine().audio().paused());
    engine().android().sendMessage("ticker", "hello");
    // Two seconds outside, four times the timer's delay, so a timer that ran on would have fired.
    frames(120);
    EXPECT_EQ(t->updates, updates);
    EXPECT_EQ(t->timers, 0) << "a timer due in the held time waits";
    EXPECT_EQ(t->messages, 1) << "the ad's answer still arrives";
    EXPECT_EQ(engine().time().time, before.time);
    EXPECT_EQ(engine().time().unscaledTime, before.unscaledTime);
    EXPECT_EQ(engine().time().frameCount, before.frameCount);
    const Vec3 heldAt = o->localPosition();
    frames(10);
    EXPECT_EQ(o->localPosition(), heldAt);
    // 120 + 10 frames at a sixtieth of a second are 2166.7 ms; the tolerance covers the rounding
    // to whole milliseconds.
    EXPECT_NEAR(double(engine().time().wallClockMs() - wall), 2167, 1)
        << "130 frames went by outside";

    engine().holdGame(false);
    EXPECT_FALSE(engine().audio().paused());
    frames(1);
    EXPECT_EQ(t->updates, updates + 1);
    EXPECT_NE(o->localPosition(), heldAt) << "the tween goes on where it stopped";
    // With the frame before the hold and the one after it, this makes 32 game frames, about 0.53
    // s, just past the 0.5 s delay.
    frames(30);
    EXPECT_EQ(t->timers, 1);
}

TEST_F(LifecycleTest, BackgroundAndForegroundTellTheListenersOnceAndPauseTheSound) {
    std::vector<bool> heard;
    engine().addLifecycleListener([&](bool background) { heard.push_back(background); });
    engine().enterBackground();
    // Already in the background, so the listeners must not hear of it a second time.
    engine().enterBackground();
    EXPECT_TRUE(engine().inBackground());
    EXPECT_TRUE(engine().audio().paused());
    engine().holdGame(true);
    // The listeners are told now, even though the hold keeps the sound paused: being in the
    // background and being held are separate reasons for the pause, and the sound returns only
    // when neither is left.
    engine().enterForeground();
    EXPECT_TRUE(engine().audio().paused()) << "still held under an ad";
    engine().holdGame(false);
    EXPECT_FALSE(engine().audio().paused());
    engine().enterForeground();
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(LifecycleTest, BackAndEscapeReachTheBackHandlerOnceAFrameNotWhileHeld) {
    int backs = 0;
    engine().setBackHandler([&] { ++backs; });
    // Each key gets a frame of its own, which makes two calls.
    for (const char* key : {"back", "escape"}) {
        engine().input().queueKey(key);
        frames(1);
    }
    // Both keys in one frame count as a single press, the third call. The space key after them
    // adds none.
    engine().input().queueKey("back");
    engine().input().queueKey("escape");
    frames(1);
    engine().input().queueKey("space");
    frames(1);
    EXPECT_EQ(backs, 3);
    engine().holdGame(true);
    engine().input().queueKey("back");
    frames(1);
    EXPECT_EQ(backs, 3);
}

}  // namespace

TEST_F(LifecycleTest, AudioFocusPausesTheSoundWithTheBackgroundAndTheHeldGame) {
    engine().setAudioFocus(false);
    EXPECT_TRUE(engine().audio().paused());
    // A trip to the background and back must not clear the pause caused by the lost focus.
    engine().enterBackground();
    engine().enterForeground();
    EXPECT_TRUE(engine().audio().paused()) << "still without the focus";
    engine().setAudioFocus(true);
    EXPECT_FALSE(engine().audio().paused());
}

TEST_F(LifecycleTest, FocusLossRunsItsHandlerEachTime) {
    int lost = 0;
    engine().setFocusLostHandler([&] { ++lost; });
    // Repeated losses aren't merged, unlike repeated moves to the background.
    engine().loseFocus();
    engine().loseFocus();
    EXPECT_EQ(lost, 2);
    // An empty handler switches the notice off, and the next loss then passes without a call.
    engine().setFocusLostHandler({});
    engine().loseFocus();
    EXPECT_EQ(lost, 2);
}

// One finger aims: what each finger's event does to the pointer, in order.
TEST(FingerOwner, TheFirstFingerDownOwnsThePointerUntilItLifts) {
    using P = PointerPhase;
    // One event and whether the pointer should take it.
    struct Step {
        P phase;
        int64_t finger;
        bool accepted;
    };
    // The steps build on each other, since one owner sees them all: inserting or moving a step
    // changes what the later ones should give. Finger 3 is refused while finger 1 owns the
    // pointer, and still after finger 1 lifts, until it goes down anew.
    const Step steps[] = {
        {P::Move, 4, false},  // a finger down before anyone listened
        {P::Down, 1, true},  {P::Down, 2, false}, {P::Move, 2, false},
        {P::Move, 1, true},  {P::Up, 2, false},   {P::Down, 3, false},
        {P::Up, 1, true},  // the owner lifts: the others stay ignored
        {P::Move, 3, false}, {P::Up, 3, false},   {P::Down, 3, true},
        {P::Down, 3, true},  // its lift was lost: it starts afresh
        {P::Up, 3, true},
    };
    FingerOwner owner;
    int i = 0;
    for (const Step& s : steps)
        EXPECT_EQ(owner.accept(s.phase, s.finger), s.accepted) << "step " << i++;
    // The last accepted lift must leave the pointer free for the next finger.
    EXPECT_FALSE(owner.owned());
}
