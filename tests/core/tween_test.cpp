/*
 * Checks tweens and sequences on one headless engine that the whole suite shares. Tests start them
 * through the tw:: functions, advance time, then compare object state, completion counts and a
 * callback log with worked values. Time advances in two ways: step() runs just the tween phase
 * with a chosen dt, while frames() runs whole engine frames, which the tests of update order and
 * time scale depend on. Since the engine outlives each test, the fixture has to clear tweens, time
 * scale and objects before the next one starts.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Sums of quarter seconds carry no rounding error, so tests stepping by this can use EXPECT_EQ;
// steps of 1/60 s are inexact, which is why checks part way through a run of frames use a
// tolerance.
constexpr float kQuarter = 0.25f;  // exact in binary: sequence timings compare exactly

// Distance between two angles in degrees, ignoring whole turns. For 350 and 10 the difference is
// 340, and the smaller of 340 and 360 - 340 gives 20.
float angleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Calls `fn` from its first update() hook, i.e. before that frame's tween phase.
class OnFirstUpdate : public Component {
public:
    std::function<void()> fn;
    void update() override {
        // The function is moved out before it is called, so it runs once however many updates
        // follow. The explicit null is needed because a moved-from std::function is left in an
        // unspecified state, not necessarily an empty one.
        if (auto f = std::move(fn)) {
            fn = nullptr;
            f();
        }
    }
};

class TweenTest : public ::testing::Test {
protected:
    // Runs once for the suite, not once per test, so whatever a test changes on the engine stays
    // changed until TearDown undoes it.
    static void SetUpTestSuite() {
        EngineConfig cfg;
        cfg.headless = true;
        ASSERT_TRUE(engine().init(cfg));
    }
    // Tweens are killed before the closing frame because many hold references to locals of the
    // test body, which are gone by now; letting that frame advance them would read dead variables.
    void TearDown() override {
        tw::killAll();
        engine().setTimeScale(1);
        // Objects a test destroyed itself are still listed here and get destroyed a second time.
        // Those tests advance with step() and not frames(), so the pointers have not been freed
        // yet when this loop reaches them.
        for (Object* o : objects_) destroy(o);
        engine().runFrame();  // frees them and drops the killed tweens
    }

    Object* make(const char* name, Vec3 at = {}) {
        Object* o = Object::create(name);
        o->setLocalPosition(at);
        objects_.push_back(o);
        return o;
    }
    // One tween phase of `dt` on both clocks.
    static void step(float dt, int times = 1) {
        // The same dt goes to the scaled and the unscaled clock, so the engine's time scale plays
        // no part here, and component update() hooks do not run.
        for (int i = 0; i < times; ++i) engine().tweens().update(dt, dt);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine().runFrame();
    }

    std::vector<Object*> objects_;
    std::vector<std::string> log_;
    // Builds a callback that appends its own copy of the name to log_, so comparing log_ checks
    // both which callbacks ran and in what order.
    std::function<void()> note(std::string s) {
        return [this, s] { log_.push_back(s); };
    }
};

// --- plain tweens -----------------------------------------------------------------

TEST_F(TweenTest, MoveLocalEndsExactlyAtItsDurationAndCompletesOnce) {
    const Vec3 start{0.3f, 0.37f, -2.7f}, end{-1.1f, -2.7f, 0.3f};
    Object* a = make("a", start);
    int completed = 0;
    TweenPtr t = tw::moveLocal(a, end, 1.0f)->onComplete([&] { ++completed; });

    frames(30);  // half way, with the default OutQuad: 1 - (1 - 0.5)^2 = 0.75
    EXPECT_NEAR(a->localPosition().x, lerp(start.x, end.x, 0.75f), 1e-4f);
    // 59 of the 60 frames of a one second tween: it must still be playing and short of its end,
    // which shows that the next frame, and no earlier one, finishes it.
    frames(29);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_NE(a->localPosition(), end);
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(a->localPosition(), end);  // exactly, not start + (end - start) * 1
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t->isComplete());
    // Further frames must neither repeat onComplete nor leave the finished tween counted as
    // playing.
    frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine().tweens().playingCount(), 0u);
}

TEST_F(TweenTest, EasesHitTheirEndsExactlyAndKnownMidpoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Midpoints follow from the curves: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and InCirc at 0.5
    // is 1 - sqrt(1 - 0.25) = 0.1339746. The Back eases leave the 0..1 range on purpose, so only
    // the input may be clamped, not the result.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(evaluate(c.ease, c.t), c.expected, 1e-5f);
        EXPECT_EQ(evaluate(c.ease, 0), 0.0f);
        EXPECT_EQ(evaluate(c.ease, 1), 1.0f);
        EXPECT_EQ(evaluate(c.ease, -0.5f), 0.0f);  // clamped
        EXPECT_EQ(evaluate(c.ease, 1.5f), 1.0f);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Object* a = make("a");
    EXPECT_EQ(tw::moveLocal(a, {1, 0}, 1)->ease(), Ease::OutQuad);
    float v = 0;
    EXPECT_EQ(tw::to([&] { return v; }, [&](float x) { v = x; }, 1, 1)->ease(), Ease::OutQuad);
}

TEST_F(TweenTest, RotateTurnsEachAxisTheShorterWay) {
    struct Case {
        float from, to, turn;
    };
    // 90 to 300 is 210 degrees upwards but 150 downwards, so it turns by -150 and is at 15 half
    // way. 180 and -180 are the same direction, so nothing turns.
    const Case cases[] = {
        {350, 10, 20}, {0, -70, -70}, {10, 350, -20}, {180, -180, 0}, {90, 300, -150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Object* a = make("a");
        a->setEulerAngles({0, 0, c.from});
        tw::rotate(a, {0, 0, c.to}, 1)->setEase(Ease::Linear);
        step(0.5f);
        EXPECT_NEAR(a->eulerAngles().z, c.from + c.turn / 2, 1e-3f);
        step(0.5f);
        // The turn from 90 to 300 arrives at -60, the same direction as 300, yet the angle must
        // read 300: the end value is stored as given, not as start plus turn.
        EXPECT_EQ(a->eulerAngles().z, c.to);  // reads back as asked
    }
}

TEST_F(TweenTest, RotateWorksInWorldSpaceAndRotateLocalInTheParents) {
    Object* parent = make("parent");
    parent->setEulerAngles({0, 0, 90});
    Object* world = Object::create("world", parent);
    Object* local = Object::create("local", parent);
    tw::rotate(world, {0, 0, 60}, 1)->setEase(Ease::Linear);        // world 90 -> 60: -30
    tw::rotateLocal(local, {0, 0, 340}, 1)->setEase(Ease::Linear);  // local 0 -> 340: -20
    step(0.5f);
    // Compared through angleGap because the tween may pass through equivalent angles: the local
    // one is at 0 - 10 = -10 half way, which counts as 350.
    EXPECT_LT(angleGap(world->eulerAngles().z, 75), 1e-3f);
    EXPECT_LT(angleGap(local->localEulerAngles().z, 350), 1e-3f);
    step(0.5f);
    EXPECT_LT(angleGap(world->eulerAngles().z, 60), 1e-3f);
    EXPECT_EQ(local->localEulerAngles().z, 340);
}

TEST_F(TweenTest, RotateByKeepsTurningPast360) {
    Object* a = make("a");
    a->setLocalEulerAngles({0, 0, 30});
    // Unlike rotate, the amount is taken as it is and not reduced to the shorter way: 30 + 360 =
    // 390 half way and 30 + 720 = 750 at the end.
    tw::rotateBy(a, {0, 0, 720}, 1)->setEase(Ease::Linear);
    step(0.5f);
    EXPECT_NEAR(a->localEulerAngles().z, 390, 1e-3f);
    step(0.5f);
    EXPECT_EQ(a->localEulerAngles().z, 750);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    Object* a = make("a");
    tw::moveLocalX(a, 10, 1)->setDelay(0.5f)->setEase(Ease::Linear);
    step(kQuarter);
    a->setLocalPosition({4, 1});  // moved during the delay: the tween starts from here
    // The first of these steps uses up the delay and the start is read as x = 4; the second gives
    // 4 + (10 - 4) * 0.25 = 5.5. The y of 1 stays because moveLocalX writes x alone.
    step(kQuarter, 2);            // 0.25 s into the tween
    EXPECT_EQ(a->localPosition(), Vec3(5.5f, 1));
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    Object* a = make("a", {2, 3});
    tw::moveLocal(a, {1, -1}, 1)->setRelative();
    step(1);
    EXPECT_EQ(a->localPosition(), Vec3(3, 2));
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndAtTheNextPhase) {
    Object* a = make("a");
    int completed = 0;
    tw::scale(a, 2, 0)->onComplete([&] { ++completed; });
    // Creating the tween changes nothing by itself, even with no duration; the value is written by
    // the tween phase.
    EXPECT_EQ(a->localScale(), Vec3(1, 1, 1));
    step(0);  // even a phase of no time applies it
    EXPECT_EQ(a->localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> values;  // after each quarter second
    };
    // With Restart, the moment between two loops already shows the start of the next one, so the
    // fourth value is 0 and 10 appears only when the last loop ends. An even number of Yoyo loops
    // finishes back at the start, an odd number at the end value.
    const Case cases[] = {
        {LoopType::Yoyo, 2, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}},
        {LoopType::Yoyo, 3, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}},
        {LoopType::Restart, 2, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        float v = 0;
        int completed = 0;
        TweenPtr t = tw::to([&] { return v; }, [&](float x) { v = x; }, 10, 1)
                         ->setEase(Ease::Linear)
                         ->setLoops(c.loops, c.type)
                         ->onComplete([&] { ++completed; });
        for (size_t i = 0; i < c.values.size(); ++i) {
            step(kQuarter);
            EXPECT_EQ(v, c.values[i]) << "step " << i;
            EXPECT_EQ(completed, i + 1 == c.values.size() ? 1 : 0) << "step " << i;
        }
        // One step past the end, to show that completion is not reported again.
        step(kQuarter);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, KillCompletingAForeverLoopFinishesTheCurrentLoop) {
    float v = 0;
    int completed = 0;
    TweenPtr t = tw::to([&] { return v; }, [&](float x) { v = x; }, 10, 1)
                     ->setEase(Ease::Linear)
                     ->setLoops(-1, LoopType::Yoyo)
                     ->onComplete([&] { ++completed; });
    step(kQuarter, 5);  // 1.25 s: on the way back
    EXPECT_EQ(v, 7.5f);
    // A loop without end has no final value, so completing it finishes the loop in progress. That
    // one is a Yoyo on its way back, and so it ends at 0 and not at 10.
    t->kill(true);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->isPlaying());
}

// --- time --------------------------------------------------------------------------

TEST_F(TweenTest, ATweenCreatedInUpdateMovesThatFrameAndOneFromACallbackTheNext) {
    Object* a = make("a");
    Object* b = make("b");
    // The tween covers 60 units in 60 frames, one unit a frame, so x tells how many tween phases
    // it has been through. Being 1 after the first frame shows that update() hooks run before that
    // frame's tween phase.
    a->add<OnFirstUpdate>()->fn = [&] {
        tw::moveLocalX(a, 60, 1)->setEase(Ease::Linear)->onComplete([&] {
            tw::moveLocalX(b, 60, 1)->setEase(Ease::Linear);
        });
    };
    frames(1);
    EXPECT_NEAR(a->localPosition().x, 1, 1e-4f);
    frames(59);
    EXPECT_EQ(a->localPosition().x, 60);
    EXPECT_EQ(b->localPosition().x, 0);  // made during the tween phase: waits a frame
    frames(1);
    EXPECT_NEAR(b->localPosition().x, 1, 1e-4f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    Object* scaled = make("scaled");
    Object* unscaled = make("unscaled");
    tw::moveLocalX(scaled, 1, 1)->setEase(Ease::Linear);
    tw::moveLocalX(unscaled, 1, 1)->setEase(Ease::Linear)->setUnscaled();
    // With the scale at 0, half a second of frames moves only the unscaled tween. The next 30
    // frames bring that one to its end and the scaled one to its middle, so frozen time is not
    // caught up later.
    engine().setTimeScale(0);
    frames(30);
    EXPECT_EQ(scaled->localPosition().x, 0);
    EXPECT_NEAR(unscaled->localPosition().x, 0.5f, 1e-4f);
    engine().setTimeScale(1);
    frames(30);
    EXPECT_NEAR(scaled->localPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(unscaled->localPosition().x, 1);
}

// --- sequences ---------------------------------------------------------------------

TEST_F(TweenTest, SequencePlacesPartsIntervalsAndCallbacksInTime) {
    Object* a = make("a");
    Object* b = make("b");
    auto s = tw::sequence();
    // Timeline: A runs 0 to 1 s, B starts alongside it and ends at 0.5, the wait lasts until 1.5,
    // where cb fires, and C runs 1.5 to 2. callAt places its callback at an absolute time and does
    // not move the point where the next part is appended.
    s->then(tw::moveLocalX(a, 2, 1)->setEase(Ease::Linear)->onComplete(note("A")))
        ->with(tw::scale(b, 3, 0.5f)->setEase(Ease::Linear)->onComplete(note("B")))
        ->thenWait(0.5f)
        ->thenCall(note("cb"))
        ->callAt(0.75f, note("at 0.75"))
        ->then(tw::moveLocalY(a, 4, 0.5f)->setEase(Ease::Linear)->onComplete(note("C")));
    s->onComplete(note("sequence"));
    EXPECT_EQ(s->duration(), 2);

    step(kQuarter);
    EXPECT_EQ(a->localPosition().x, 0.5f);
    EXPECT_EQ(b->localScale().x, 2);
    step(kQuarter, 5);  // 1.5 s
    // Ordered by time on the timeline, not by the order of the calls that built it: B ends at 0.5,
    // before the callback at 0.75 and the end of A at 1.
    EXPECT_EQ(log_, (std::vector<std::string>{"B", "at 0.75", "A", "cb"}));
    EXPECT_EQ(a->localPosition(), Vec3(2, 0));
    step(kQuarter);
    EXPECT_EQ(a->localPosition(), Vec3(2, 2));
    step(kQuarter);
    // The last part reports its completion before the sequence that holds it.
    EXPECT_EQ(log_, (std::vector<std::string>{"B", "at 0.75", "A", "cb", "C", "sequence"}));
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(TweenTest, SequencePartsReadTheirStartWhenReachedEvenInOneBigStep) {
    for (float dt : {kQuarter, 0.75f}) {
        SCOPED_TRACE(dt);
        Object* a = make("a");
        auto s = tw::sequence();
        s->then(tw::moveLocal(a, {2, 0}, 0.5f)->setEase(Ease::Linear))
            ->then(tw::moveLocal(a, {2, 2}, 0.5f)->setEase(Ease::Linear));
        // Both rounds reach 0.75 s, in three steps or in one. The single step jumps over the
        // boundary at 0.5 s, so the first part must be brought to its end before the second reads
        // its start. A start read at creation would give (1, 1) here.
        step(dt, int(0.75f / dt));
        EXPECT_EQ(a->localPosition(), Vec3(2, 1));  // from (2, 0), not from (0, 0)
    }
}

TEST_F(TweenTest, NestedSequenceLoopsRestartWithTheirCallbacks) {
    Object* a = make("a");
    auto inner = tw::sequence();
    inner->then(tw::moveLocalX(a, 1, 0.5f)->setEase(Ease::Linear))->thenCall(note("inner"));
    auto outer = tw::sequence();
    outer->thenCall(note("start"))
        ->then(inner)
        ->then(tw::moveLocalX(a, 3, 0.5f)->setEase(Ease::Linear)->onComplete(note("second")));
    outer->setLoops(2, LoopType::Restart);
    outer->onComplete(note("outer"));
    EXPECT_EQ(inner->sequence(), outer.get());
    EXPECT_EQ(outer->duration(), 1);

    step(kQuarter, 4);
    // At exactly 1 s the sequence still shows the end of its first loop, unlike the plain Restart
    // tween in the loop test, which already shows its start value at that moment.
    EXPECT_EQ(a->localPosition().x, 3);
    step(kQuarter);  // the second loop starts over from the first start value
    // Half way from 0 to 1. Had the inner tween read its start again in the second loop, it would
    // run from 3 to 1 and be at 2.
    EXPECT_EQ(a->localPosition().x, 0.5f);
    step(kQuarter, 3);
    EXPECT_EQ(a->localPosition().x, 3);
    EXPECT_EQ(log_, (std::vector<std::string>{"start", "inner", "second", "start", "inner",
                                              "second", "outer"}));
}

TEST_F(TweenTest, YoyoSequencePlaysItsPartsBackwards) {
    Object* a = make("a");
    auto s = tw::sequence();
    s->then(tw::moveLocalX(a, 1, 0.5f)->setEase(Ease::Linear))
        ->then(tw::moveLocalX(a, 2, 0.5f)->setEase(Ease::Linear));
    s->setLoops(2, LoopType::Yoyo);
    const float expected[] = {0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0};
    // The way back plays the second part in reverse, 2 to 1, and then the first, 1 to 0, each from
    // the start value it read on the way forward.
    for (float x : expected) {
        step(kQuarter);
        EXPECT_EQ(a->localPosition().x, x);
    }
    EXPECT_TRUE(s->isComplete());
}

TEST_F(TweenTest, SequenceRefusesCyclesAndChangesAfterItBegan) {
    LogCapture logs;
    Object* a = make("a");
    auto outer = tw::sequence();
    auto inner = tw::sequence();
    outer->then(inner);
    inner->then(outer);  // would contain itself
    // The refused call must leave no trace: outer has not been recorded as a part of inner.
    EXPECT_EQ(outer->sequence(), nullptr);
    // Any phase makes the sequence begin, and from then on parts are refused. The two log lines
    // are one for the cycle and one for this late addition, whose second is not added to the
    // duration.
    step(kFrame);
    outer->then(tw::moveLocalX(a, 1, 1));
    EXPECT_EQ(logs.lines().size(), 2u);
    EXPECT_EQ(outer->duration(), 0);
}

// --- killing and targets -------------------------------------------------------------

TEST_F(TweenTest, KillByTargetStopsItsTweensAndOnlyThose) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Object* a = make("a");
        Object* b = make("b");
        int aDone = 0, bDone = 0;
        TweenPtr ta = tw::moveLocalX(a, 4, 1)->setEase(Ease::Linear)->onComplete([&] { ++aDone; });
        tw::moveLocalX(b, 4, 1)->onComplete([&] { ++bDone; });
        step(kQuarter);
        EXPECT_TRUE(tw::isTweening(a));
        tw::kill(a, complete);
        EXPECT_FALSE(tw::isTweening(a));
        // Killed after a quarter of the way from 0 to 4, the object stays at 1; with complete it
        // jumps to 4 and onComplete runs. The later steps confirm that nothing moves it
        // afterwards, while the tween on b runs to its end.
        EXPECT_EQ(a->localPosition().x, complete ? 4 : 1);
        step(kQuarter, 4);
        EXPECT_EQ(a->localPosition().x, complete ? 4 : 1);
        EXPECT_EQ(aDone, complete ? 1 : 0);
        EXPECT_EQ(ta->isComplete(), complete);
        EXPECT_EQ(bDone, 1);
    }
}

TEST_F(TweenTest, KillByTargetReachesIntoSequencesWhichGoOn) {
    Object* a = make("a");
    Object* b = make("b");
    auto s = tw::sequence();
    s->then(tw::moveLocalX(a, 4, 1)->setEase(Ease::Linear))
        ->with(tw::moveLocalX(b, 4, 1)->setEase(Ease::Linear));
    s->onComplete(note("sequence"));
    step(kQuarter);
    // Only the part that moves a is stopped, at x = 1. The sequence keeps its timing, finishes the
    // part on b and still completes.
    tw::kill(a);
    step(kQuarter, 3);
    EXPECT_EQ(a->localPosition().x, 1);
    EXPECT_EQ(b->localPosition().x, 4);
    EXPECT_EQ(log_, std::vector<std::string>{"sequence"});

    // A sequence with that target dies whole.
    auto t = tw::sequence();
    // then() hands back the sequence, so setTarget applies to the sequence and not to the part,
    // which moves b. Killing a therefore stops b's movement too.
    t->then(tw::moveLocalX(b, 0, 1))->setTarget(a);
    t->onComplete(note("never"));
    tw::kill(a);
    step(1);
    EXPECT_EQ(b->localPosition().x, 4);
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(TweenTest, DestroyedTargetsStopTheirTweensSilently) {
    Object* a = make("a");
    Object* b = make("b");
    int updates = 0;
    tw::moveLocalX(a, 4, 1)
        ->setEase(Ease::Linear)
        ->onUpdate([&] { ++updates; })
        ->onComplete(note("a done"));
    auto* comp = b->add<OnFirstUpdate>();
    float v = 0;
    // A getter and setter tween has no object of its own; the last argument ties it to the
    // component, so that destroying comp ends it.
    tw::to([&] { return v; }, [&](float x) { v = x; }, 4, 1, comp)->onComplete(note("c done"));
    auto s = tw::sequence();
    s->then(tw::moveLocalX(b, 4, 1))->setTarget(b);
    s->onComplete(note("s done"));

    step(kQuarter);
    destroy(a);
    destroy(comp);
    destroy(b);
    step(kQuarter, 4);
    // The single update comes from the step before the destruction. No engine frame has run since,
    // so the tween phase itself must notice the dead targets and drop their tweens.
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(engine().tweens().playingCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayDestroyTheirTargetAndStartTweens) {
    Object* a = make("a");
    Object* b = make("b");
    Object* c = make("c");
    // Completes, destroys its own target and starts a tween on another object.
    tw::moveLocalX(a, 1, kQuarter)->onComplete([&] {
        destroy(a);
        tw::moveLocalX(b, 1, kQuarter)->onComplete(note("b done"));
    });
    // Destroys its own target from onUpdate: no onComplete follows.
    tw::moveLocalX(c, 1, 0.5f)->onUpdate([&] { destroy(c); })->onComplete(note("c done"));
    step(kQuarter);
    // The tween on b was started during the phase that just ran, so it has not moved yet. It
    // finishes in the next step, and the one after would have completed c's tween had c not been
    // destroyed.
    EXPECT_EQ(b->localPosition().x, 0);
    step(kQuarter, 2);
    EXPECT_EQ(log_, std::vector<std::string>{"b done"});
    EXPECT_EQ(b->localPosition().x, 1);
}

TEST_F(TweenTest, ACallbackKillingEverythingStopsTweensLaterInThePhase) {
    float u = 0, v = 0;
    tw::to([&] { return u; }, [&](float x) { u = x; }, 1, kQuarter)->onComplete([&] {
        log_.push_back("killer");
        tw::killAll();
    });
    // Due to end in the same phase as the killer, but created after it and so reached later. v
    // staying 0 shows that a tween killed during the phase gets neither its value nor its
    // callback.
    TweenPtr later =
        tw::to([&] { return v; }, [&](float x) { v = x; }, 1, kQuarter)->onComplete(note("later"));
    step(kQuarter);
    EXPECT_EQ(log_, std::vector<std::string>{"killer"});
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(later->isPlaying());
    EXPECT_EQ(engine().tweens().playingCount(), 0u);
}

TEST_F(TweenTest, FinishedTweensFreeWhatTheirCallbacksHold) {
    Object* a = make("a");
    std::weak_ptr<Tween> plain, part, seq;
    {
        TweenPtr t = tw::moveLocalX(a, 1, kQuarter);
        t->onComplete([t] {});  // holds its own handle
        plain = t;
        TweenPtr p = tw::scale(a, 2, kQuarter);
        SequencePtr s = tw::sequence();
        s->then(p)->thenCall([s] {});
        part = p;
        seq = s;
    }
    step(kQuarter);
    EXPECT_TRUE(plain.expired());
    EXPECT_TRUE(part.expired());
    EXPECT_TRUE(seq.expired());
}

TEST_F(TweenTest, NullObjectGivesAKilledTweenAndALogLine) {
    LogCapture logs;
    // The failed call still returns a usable tween and not null, so chained setters need no check
    // at the call site.
    TweenPtr t = tw::moveLocal(nullptr, {1, 1}, 1)->setEase(Ease::InQuad)->setDelay(1);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_TRUE(logs.contains("moveLocal"));
}

TEST_F(TweenTest, DelayedCallAndColorTweens) {
    Color col{0, 0, 0, 1};
    tw::toColor([&] { return col; }, [&](Color x) { col = x; }, Color{1, 0.5f, 0, 0}, 1)
        ->setEase(Ease::Linear);
    tw::delayedCall(0.5f, note("called"));
    step(kQuarter);
    EXPECT_TRUE(log_.empty());
    step(kQuarter);
    EXPECT_EQ(log_, std::vector<std::string>{"called"});
    // Half way on all four channels, alpha included: it goes from 1 to 0 and reads 0.5.
    EXPECT_EQ(col, (Color{0.5f, 0.25f, 0, 0.5f}));
}

}  // namespace
}  // namespace eng
