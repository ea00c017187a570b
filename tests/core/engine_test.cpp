/*
 * Steps a headless engine one frame at a time and checks the order and timing of what objects,
 * components, timers and scenes do. Small probe components write each hook or timer they get into
 * a vector, and the tests compare that vector with the exact sequence they expect. A test usually
 * builds its objects, runs a few frames to get the first hooks over with, clears the record, makes
 * one change and runs on. Frames last a sixtieth of a second, so delays translate directly into
 * frame counts: 0.5 s is 30 frames. Raw pointers reach objects known to be alive, while Ref
 * handles show when the engine counts one as gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"

using namespace eng;

namespace {

// Records every hook it gets, in order, into a shared journal.
struct Journal : Component {
    // Not owned: the vector belongs to the test and must outlive every hook call. While it is
    // null, hooks are dropped silently.
    std::vector<std::string>* out = nullptr;
    std::string tag;
    // Set by the destructor, so a test can tell the moment the memory is released from the earlier
    // moment when Refs go empty.
    bool* freed = nullptr;
    Journal() = default;
    Journal(std::vector<std::string>* o, std::string t) : out(o), tag(std::move(t)) {}
    ~Journal() override {
        if (freed) *freed = true;
    }
    void note(const char* h) {
        if (out) out->push_back(tag + ":" + h);
    }
    void onCreate() override { note("create"); }
    void start() override { note("start"); }
    void onActivate() override { note("activate"); }
    void onDeactivate() override { note("deactivate"); }
    void update() override { note("update"); }
    void beforeDraw() override { note("gui"); }
};

// Operations are registered by name in the constructor, so invoke can be called as soon as the
// component is added. The operation cancelB goes into order but doesn't raise fired.
struct Counter : Component {
    int fired = 0;
    std::vector<std::string> order;
    Counter() {
        registerOp("a", [this] { ++fired, order.push_back("a"); });
        registerOp("b", [this] { ++fired, order.push_back("b"); });
        registerOp("cancelB", [this] {
            order.push_back("cancelB");
            cancelInvoke("b");
        });
    }
};

// Runs `act` from its update, after noting it.
struct Actor : Journal {
    // Set by a test after the warm-up frames, so that it runs in a chosen frame.
    std::function<void()> act;
    using Journal::Journal;
    void update() override {
        note("update");
        // The exchange empties act before the call, so the action runs in one update only, and the
        // action may set a new act for the next one.
        if (act) std::exchange(act, nullptr)();
    }
};

}  // namespace

TEST_F(EngineTest, ASwitchMadeInAnUpdateHoldsForTheRestOfThatFrame) {
    // The first object's update switches off what comes after it in the pass: those get
    // no update and no GUI pass from then on, in that very frame.
    std::vector<std::string> j;
    Object* a = Object::create("a");
    auto* actor = a->add<Actor>(&j, "a");
    Object* b = Object::create("b");
    auto* bj = b->add<Journal>(&j, "b");
    Object* c = Object::create("c");
    c->add<Journal>(&j, "c");
    // Gets create, activate and start out of the way, so the journal below holds the tested frame
    // alone.
    frames(2);
    j.clear();
    actor->act = [&] {
        bj->setEnabled(false);
        c->setActive(false);
    };
    frames(1);
    // Both deactivate hooks run inside a's update, at the moment of the switch. Disabling one
    // component and deactivating a whole object have the same effect here.
    EXPECT_EQ(j, (std::vector<std::string>{"a:update", "b:deactivate", "c:deactivate", "a:gui"}));
}

TEST_F(EngineTest, HooksRunInFrameOrder) {
    std::vector<std::string> j;
    Object* o = Object::create("o");
    o->add<Journal>(&j, "o");
    // Adding to an active object runs create and activate at once, while start waits for the next
    // frame.
    EXPECT_EQ(j, (std::vector<std::string>{"o:create", "o:activate"}));
    frames(1);
    EXPECT_EQ(j,
              (std::vector<std::string>{"o:create", "o:activate", "o:start", "o:update", "o:gui"}));
    j.clear();
    o->setActive(false);
    frames(1);
    o->setActive(true);
    // The frame run while inactive adds nothing, and no frame follows the reactivation, so
    // activate comes last.
    EXPECT_EQ(j, (std::vector<std::string>{"o:deactivate", "o:activate"}));
}

TEST_F(EngineTest, TemplateWakesAfterTheWholeTreeIsBuilt) {
    std::vector<std::string> j;
    // The builder notes "built" as its last act. That entry coming first in the journal proves
    // that no hook ran while the tree was still incomplete.
    Template p{"root", [&](Object& root) {
                   root.add<Journal>(&j, "root");
                   Object* child = Object::create("child", &root);
                   child->add<Journal>(&j, "child");
                   j.push_back("built");
               }};
    Object* r = p.instantiate(nullptr, {1, 2, 0});
    // The parent gets both of its hooks before the child gets its first.
    EXPECT_EQ(j, (std::vector<std::string>{"built", "root:create", "root:activate", "child:create",
                                           "child:activate"}));
    EXPECT_EQ(r->find("child")->parent(), r);
    EXPECT_EQ(r->localPosition(), Vec3(1, 2, 0));
    Object* copy = instantiateCopy(*r, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->find("child"), nullptr);
}

TEST_F(EngineTest, InactiveObjectsWakeOnFirstActivation) {
    std::vector<std::string> j;
    Object* holder = Object::create("holder");
    // Must come before the component is added: an object under an inactive parent holds back even
    // its create hook.
    holder->setActive(false);
    Object* c = Object::create("c", holder);
    c->add<Journal>(&j, "c");
    frames(2);
    EXPECT_TRUE(j.empty());
    // The whole wake-up sequence, create included, was only postponed, and runs from here on.
    holder->setActive(true);
    frames(1);
    EXPECT_EQ(j,
              (std::vector<std::string>{"c:create", "c:activate", "c:start", "c:update", "c:gui"}));
}

TEST_F(EngineTest, DestroyTakesOutAtOnceAndFreesAtEndOfFrame) {
    std::vector<std::string> j;
    bool freed = false;
    Object* parent = Object::create("parent");
    Object* o = Object::create("ball", parent);
    auto* jc = o->add<Journal>(&j, "o");
    jc->freed = &freed;
    Ref<Object> ref(o);
    Ref<Journal> cref(jc);
    frames(1);
    j.clear();

    // From here the Refs are empty and look-ups miss the object, but the memory stays until the
    // frame ends, so the raw pointer may still be read below.
    destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(o->name(), "ball");  // still readable in the current call
    EXPECT_FALSE(freed);
    EXPECT_EQ(parent->find("ball"), nullptr);
    EXPECT_EQ(engine().findObject("ball"), nullptr);
    frames(1);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(j.empty()) << "a destroyed object gets no hooks";
}

TEST_F(EngineTest, DestroyingParentKillsChildrenAndTheirTimers) {
    Object* parent = Object::create("parent");
    Object* child = Object::create("child", parent);
    auto* c = child->add<Counter>();
    // Due after six frames, well within the 30 run below.
    c->invoke("a", 0.1f);
    Ref<Counter> ref(c);
    destroy(parent);
    EXPECT_FALSE(ref);
    frames(30);  // nothing fires on freed memory (the sanitizer build would catch it)
}

// The later timer is queued first, so the result shows that due time decides the order, not the
// order of the calls.
TEST_F(EngineTest, TimersFireAfterScaledDelayInOrder) {
    auto* c = Object::create("t")->add<Counter>();
    c->invoke("b", 1.0f);
    c->invoke("a", 0.5f);
    // 29 frames are about 0.483 s, one short of the 0.5 s delay.
    frames(29);
    EXPECT_EQ(c->fired, 0);
    frames(1);  // 30 frames = 0.5 s
    EXPECT_EQ(c->order, (std::vector<std::string>{"a"}));
    frames(30);  // 60 frames = exactly 1 s
    EXPECT_EQ(c->order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EngineTest, CancelByNameOrAll) {
    auto* c = Object::create("t")->add<Counter>();
    c->invoke("a", 0.1f);
    c->invoke("b", 0.1f);
    EXPECT_TRUE(c->isInvoking("a"));
    c->cancelInvoke("a");
    EXPECT_FALSE(c->isInvoking("a"));
    frames(10);
    EXPECT_EQ(c->order, (std::vector<std::string>{"b"}));
    c->invoke("a", 0.1f);
    c->invoke("b", 0.2f);
    c->cancelInvoke();
    // 20 frames are about 0.33 s, past both delays, so an unchanged order means that the call
    // without a name dropped both timers.
    frames(20);
    EXPECT_EQ(c->order, (std::vector<std::string>{"b"}));
}

TEST_F(EngineTest, ATimerCanCancelAnotherDueInTheSameFrame) {
    auto* c = Object::create("t")->add<Counter>();
    // Both timers have the same delay, and cancelB is queued first, so it runs first and must
    // still be able to remove b from the batch being fired.
    c->invoke("cancelB", 0.1f);
    c->invoke("b", 0.1f);
    frames(10);
    EXPECT_EQ(c->order, (std::vector<std::string>{"cancelB"}));
}

TEST_F(EngineTest, TimeScaleZeroFreezesScaledTimeAndTimers) {
    auto* c = Object::create("t")->add<Counter>();
    c->invoke("a", 0.1f);
    double t0 = engine().time().time, u0 = engine().time().unscaledTime;
    engine().setTimeScale(0);
    frames(60);
    EXPECT_EQ(c->fired, 0);
    // Compared exactly, since a scale of zero must add nothing at all. The unscaled clock gets a
    // tolerance because it adds up 60 rounded steps.
    EXPECT_EQ(engine().time().time, t0);
    EXPECT_EQ(engine().time().deltaTime, 0.0f);
    EXPECT_NEAR(engine().time().unscaledTime - u0, 1.0, 1e-9);
    engine().setTimeScale(1);
    // The timer kept its full 0.1 s through the pause, which takes these six frames.
    frames(6);
    EXPECT_EQ(c->fired, 1);
}

TEST_F(EngineTest, HeadlessFramesAreExactSixtieths) {
    int64_t f0 = engine().time().frameCount;
    int64_t w0 = engine().time().wallClockMs();
    frames(60);
    EXPECT_EQ(engine().time().frameCount - f0, 60);
    EXPECT_EQ(engine().time().unscaledDeltaTime, float(1.0 / 60.0));
    EXPECT_EQ(engine().time().wallClockMs() - w0, 1000) << "the wall clock follows the frames";
}

TEST_F(EngineTest, ChildLookupAndHierarchy) {
    Object* a = Object::create("a");
    Object* b = Object::create("b", a);
    Object* c = Object::create("c", b);
    EXPECT_EQ(a->find("b"), b);
    EXPECT_EQ(a->find("b/c"), c);
    // A plain name matches direct children only; a grandchild needs a path or findDeep.
    EXPECT_EQ(a->find("c"), nullptr);
    EXPECT_EQ(a->findDeep("c"), c);
    a->setLocalPosition({1, 0, 0});
    b->setLocalPosition({0, 2, 0});
    a->setLocalScale({2, 2, 2});
    // The parent's scale applies to b's offset: x is 1 + 2 * 0 = 1 and y is 0 + 2 * 2 = 4.
    EXPECT_EQ(c->position(), Vec3(1, 4, 0));
    c->setPosition({0, 0, 0});
    // The inverse of the sum above: x is (0 - 1) / 2 - 0 = -0.5 and y is (0 - 0) / 2 - 2 = -2.
    EXPECT_EQ(c->localPosition(), Vec3(-0.5f, -2, 0));
    b->setActive(false);
    EXPECT_FALSE(c->activeInTree());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(engine().findObject("c"), nullptr) << "look-up finds active objects only";
    b->setActive(true);
    EXPECT_EQ(engine().findObject("c"), c);
}

TEST_F(EngineTest, EulerAnglesReadBackAsSet) {
    Object* o = Object::create("o");
    o->setLocalEulerAngles({0, 0, -70});
    // The angle comes back as -70, not as the equal turn of 290.
    EXPECT_EQ(o->localEulerAngles(), Vec3(0, 0, -70));
    Object* child = Object::create("child", o);
    child->setEulerAngles({0, 0, 20});
    // World angle 20 less the parent's -70 gives 90.
    EXPECT_NEAR(child->localEulerAngles().z, 90, 1e-3);
}

// --- scenes -------------------------------------------------------------------------

namespace {
// Lets a test reach a component built inside a scene's builder. The static is a Ref, so it reads
// as empty once the component is gone.
struct Marker : Component {
    static inline Ref<Marker> instance;
    void onCreate() override { instance.reset(this); }
};
}  // namespace

TEST_F(EngineTest, AdditiveAsyncLoadWithHeldBackActivation) {
    auto& scenes = engine().scenes();
    scenes.registerScene("extra", [](Scene&) { Object::create("m")->add<Marker>(); });
    auto op = scenes.loadSceneAsync("extra", LoadMode::Additive);
    ASSERT_TRUE(op);
    // Set before the first frame runs, so the load can't activate in the meantime.
    op->activationAllowed = false;
    int done = 0;
    op->onCompleted([&](AsyncOperation&) { ++done; });
    frames(20);
    // Loading is finished but held: progress stops at 0.9 and the scene can't be looked up yet.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes.getScene("extra"), nullptr);
    op->activationAllowed = true;
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(done, 1);
    // An additive load appends to the list and leaves the active scene as it was.
    EXPECT_EQ(scenes.loadedSceneNames(), (std::vector<std::string>{"test", "extra"}));
    EXPECT_EQ(scenes.activeSceneName(), "test");
    ASSERT_TRUE(Marker::instance);
    EXPECT_EQ(Marker::instance->object()->scene()->name(), "extra");
    EXPECT_NE(op->toString().find("extra"), std::string::npos);

    // Unloading: the screen object lives to the end of the frame, then counts as absent.
    scenes.unloadSceneAsync("extra");
    // Unlike with destroy, the Ref stays valid after the request and goes empty only once the
    // frame has run.
    EXPECT_TRUE(Marker::instance);
    frames(1);
    EXPECT_FALSE(Marker::instance);
    EXPECT_EQ(scenes.loadedSceneNames(), (std::vector<std::string>{"test"}));
}

TEST_F(EngineTest, ProgressRisesOverFramesWhileLoading) {
    auto& scenes = engine().scenes();
    scenes.registerScene("slow", [](Scene&) {});
    auto op = scenes.loadSceneAsync("slow", LoadMode::Additive);
    op->activationAllowed = false;
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        seen.push_back(op->progress());
    }
    // Only the first step is checked for a rise; by the fourth frame progress has reached the 0.9
    // limit.
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
}

TEST_F(EngineTest, SingleLoadReplacesAllButSurvivors) {
    auto& scenes = engine().scenes();
    scenes.registerScene("other", [](Scene&) { Object::create("inOther"); });
    Object* keep = Object::create("keeper");
    keep->keepAcrossScenes();
    Object* gone = Object::create("gone");
    Ref<Object> keepRef(keep), goneRef(gone);
    // Takes effect within the call: the checks below run without a frame in between.
    scenes.loadScene("other");
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(scenes.activeSceneName(), "other");
    EXPECT_EQ(scenes.loadedSceneNames(), (std::vector<std::string>{"other"}));
    // The object would outlive later scene loads too, so the test removes it itself.
    destroy(keep);
}

TEST_F(EngineTest, UnknownSceneIsLoggedNotFatal) {
    // Has to exist before the calls, to catch what they log.
    LogCapture log;
    EXPECT_EQ(engine().scenes().loadSceneAsync("nope"), nullptr);
    EXPECT_EQ(engine().scenes().unloadSceneAsync("nope"), nullptr);
    EXPECT_TRUE(log.contains("nope"));
}

// --- the Android layer's message path -------------------------------------------------

namespace {
// Ping takes no argument and Say takes a string, so both kinds of registration are covered.
struct Receiver : Component {
    std::vector<std::string> got;
    Receiver() {
        registerOp("Ping", [this] { got.push_back("Ping"); });
        registerMessage("Say", [this](const std::string& s) { got.push_back("Say " + s); });
    }
};
}  // namespace

TEST_F(EngineTest, HostMessagesReachOnlyRegisteredOperations) {
    auto* r = Object::create("NativeBridge")->add<Receiver>();
    LogCapture log;
    auto& a = engine().android();
    a.sendMessage("NativeBridge", "Ping");
    a.sendMessage("NativeBridge", "Say", "hi");
    a.sendMessage("NativeBridge", "Unknown");
    a.sendMessage("Nobody", "Ping");
    EXPECT_TRUE(r->got.empty()) << "delivered on the main thread's next frame";
    frames(1);
    // Messages arrive in the order sent. The two that find no operation or no object are logged
    // and don't stop the others.
    EXPECT_EQ(r->got, (std::vector<std::string>{"Ping", "Say hi"}));
    EXPECT_TRUE(log.contains("Unknown"));
    EXPECT_TRUE(log.contains("Nobody"));
}
