/*
 * Exercises the physics world from outside: falling and resting bodies, contact and trigger
 * reports, overlap queries, cutting outlines into convex pieces, and exact repeatability. A
 * typical test builds objects with the fixture's static helpers, hangs recorders on them, advances
 * the world by a counted number of steps and then takes the journal those recorders share. Most
 * expected numbers are worked out by hand from gravity 9.81 and a step of 0.02 s, so a change to
 * either breaks them. Reports are delivered while a step runs, and several tests hook into that
 * moment to destroy, move or reshape things mid-report. Parameterised suites repeat one scenario
 * over a table of small actions.
 */
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/src/core/physics_polygon.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

// Contacts have no exit kind because the recorder listens only for their begin and stay; sensors
// have all three phases.
enum class Kind { Enter, Stay, SensorEnter, SensorStay, SensorExit };

// One journal entry. It holds plain pointers, so once the object behind them is destroyed and
// freed they may be compared but not followed.
struct Event {
    std::string who;  // the recorder's tag
    Kind kind;
    Shape* other = nullptr;
    Contact info;  // collisions only
};

// Writes every contact and trigger report it receives into a journal the test owns, so
// the journal survives the recorder's object being destroyed.
struct Recorder : Component {
    std::vector<Event>* out = nullptr;
    std::string tag;
    // Tests store lambdas here that capture their locals by reference, so no report may arrive
    // after those locals have gone out of scope.
    std::function<void(Recorder&, const Event&)> react;  // runs after the event is noted
    Recorder(std::vector<Event>* o, std::string t) : out(o), tag(std::move(t)) {}

    // The event is a local that is copied into the journal before the reaction runs. The reaction
    // may therefore destroy the recorder's object or cause more entries to be added without
    // invalidating the event it was handed, and the entry is kept either way.
    void note(Kind k, Shape* other, const Contact& info = {}) {
        Event e{tag, k, other, info};
        out->push_back(e);
        if (react) react(*this, e);
    }
    void onContactBegin(const Contact& c) override { note(Kind::Enter, c.collider, c); }
    void onContactStay(const Contact& c) override { note(Kind::Stay, c.collider, c); }
    void onSensorEnter(Shape* o) override { note(Kind::SensorEnter, o); }
    void onSensorStay(Shape* o) override { note(Kind::SensorStay, o); }
    void onSensorExit(Shape* o) override { note(Kind::SensorExit, o); }
};

// Fixture shared by all the tests that simulate. Its object helpers are static and public so that
// the case tables, which run outside any fixture method, can call them as well.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set afresh for each test, because the hand-computed drops and velocities below depend on
        // this gravity.
        engine().physics().setGravity({0, -9.81f});
        engine().physics().setIterations(8, 3);
    }

public:  // the helpers make objects for tables of cases too
    // Exact step counts: straight to the world, as the engine's frame would call it.
    static void steps(int n) {
        // Calls the world directly and runs no engine frame, so frame work such as freeing
        // destroyed objects does not happen here. Tests that need it call frames().
        for (int i = 0; i < n; ++i) engine().physics().step(engine().time().fixedDeltaTime);
    }

    // Adds a collider without a Body, which gives scenery that stays put unless code moves it. The
    // size is the full width and height: a height of 1 at y = 0 puts the top face at 0.5.
    static Object* box(const char* name, Vec2 pos, Vec2 size) {
        Object* o = Object::create(name);
        o->setPosition({pos.x, pos.y, 0});
        o->add<BoxShape>()->setSize(size);
        return o;
    }
    // Floor 10 wide, top face at y = 0.5.
    static Object* floor() { return box("floor", {0, 0}, {10, 1}); }

    // Adds a Body left at its default type, which is dynamic, so a ball falls from the first step
    // unless the test changes its type or gravity scale.
    static Object* ball(Vec2 pos, float radius = 0.5f, const char* name = "ball") {
        Object* o = Object::create(name);
        o->setPosition({pos.x, pos.y, 0});
        o->add<Body>();
        o->add<CircleShape>()->setRadius(radius);
        return o;
    }

    Recorder* record(Object* o, std::string tag) {
        // The recorder keeps the address of the fixture's journal, not a copy, so recorders on
        // different objects write into one list in the order they are told.
        return o->add<Recorder>(&journal, std::move(tag));
    }

    // Empties the journal as it hands it over, so the next count covers only what happens
    // afterwards. The member itself stays in place, and recorders keep a valid pointer to it.
    std::vector<Event> take() { return std::exchange(journal, {}); }

    static float y(Object* o) { return o->position().y; }

    std::vector<Event> journal;
};

int count(const std::vector<Event>& ev, const std::string& who, Kind k) {
    int n = 0;
    // The comparison yields 0 or 1, which is added to the total.
    for (auto& e : ev) n += e.who == who && e.kind == k;
    return n;
}

// --- motion ----------------------------------------------------------------------------

TEST_F(PhysicsTest, BallFallsUnderGravityAndRestsOnFloorNeverBelowIt) {
    floor();
    Object* b = ball({0, 5});
    // Half a second: 1 + 2 + ... + 25 = 325, so the drop is 9.81 * 0.0004 * 325, about 1.275, and
    // the ball is near 3.72, still well above the floor.
    steps(25);
    // Semi-implicit Euler: y = y0 - g dt² n(n+1)/2.
    EXPECT_NEAR(y(b), 5.0f - 9.81f * 0.0004f * 325.0f, 1e-3f);
    EXPECT_NEAR(b->get<Body>()->velocity().y, -9.81f * 0.5f, 1e-3f);
    float lowest = y(b);
    // The lowest point is sampled after each frame because a dip into the floor could be corrected
    // again before the end.
    for (int i = 0; i < 150; ++i) {
        frames(1);
        lowest = std::min(lowest, y(b));
    }
    EXPECT_GT(lowest, 0.99f);  // top 0.5 + radius 0.5, less Box2D's allowed overlap
    EXPECT_NEAR(y(b), 1.0f, 0.02f);
    EXPECT_NEAR(b->get<Body>()->velocity().length(), 0.0f, 1e-3f);
}

// The simulation knows only x, y and the turn about z. Writing a pose back must leave the depth
// and the other two angles as code set them.
TEST_F(PhysicsTest, WriteBackKeepsZAndTheOtherAngles) {
    Object* b = ball({0, 5});
    b->setPosition({0, 5, 3});
    b->setEulerAngles({10, 20, 0});
    b->get<Body>()->setAngularVelocity(90);
    steps(10);
    Vec3 e = b->eulerAngles();
    EXPECT_FLOAT_EQ(b->position().z, 3);
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 20, 1e-3f);
    // Without drag, 90 degrees per second for 0.2 s gives 18 degrees. Each step scales the spin by
    // 1 / (1 + 0.02 * 0.05), and over steps 1 to 10 the average exponent is 5.5, so the result is
    // about 17.9.
    EXPECT_NEAR(e.z, 90 * 0.2f * std::pow(1 / (1 + 0.02f * 0.05f), 5.5f), 0.1f);  // angular drag
}

// The speed is downwards in units per second, and the floor height is its full thickness.
struct FastCase {
    const char* name;
    float speed;
    float floorHeight;
};

class PhysicsFastBall : public PhysicsTest, public testing::WithParamInterface<FastCase> {};

// At speed 95 the ball covers 1.9 units in one step while the floor is only 0.02 thick, so
// checking for overlap only at the end of each step would miss it.
TEST_P(PhysicsFastBall, NeverPassesThroughTheFloor) {
    const FastCase& c = GetParam();
    box("thin floor", {0, 0}, {10, c.floorHeight});
    Object* b = ball({0, 3}, 0.1f);
    b->get<Body>()->setVelocity({0, -c.speed});
    float top = c.floorHeight / 2;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        // The ball's centre must stay a radius of 0.1 above the top face, less 0.02 of tolerated
        // overlap. For a floor 0.02 thick that is 0.01 + 0.1 - 0.02 = 0.09. Checking after every
        // step catches a ball that gets through even briefly.
        ASSERT_GT(y(b), top + 0.1f - 0.02f) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, PhysicsFastBall,
                         testing::Values(FastCase{"slow", 5, 0.05f}, FastCase{"fast", 40, 0.05f},
                                         FastCase{"nearMax", 95, 0.02f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, CodeMovesTeleportAndKeepVelocity) {
    Object* board = Object::create("board");
    Object* b = ball({0, 20});
    b->setParent(board);
    auto* rb = b->get<Body>();
    steps(10);
    // Ten steps of gravity give about -1.96. This is kept to show that the move below changes the
    // place and not the speed.
    float v = rb->velocity().y;
    b->setPosition({1, 10, 0});
    steps(1);
    EXPECT_NEAR(b->position().x, 1, 1e-5f);
    // Gravity is added to the velocity before the position moves, so the step after the teleport
    // starts at 10 and uses the new velocity: 10 - 2.158 * 0.02, about 9.957.
    EXPECT_NEAR(y(b), 10 + (v - 9.81f * 0.02f) * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, v - 9.81f * 0.02f, 1e-4f);
    board->setPosition({5, 0, 0});  // an ancestor move carries the body too
    steps(1);
    // The ball was at x = 1 under a board at the origin. Moving the board by 5 takes the body to 6
    // without the ball itself being touched by code.
    EXPECT_NEAR(b->position().x, 6, 1e-4f);
}

TEST_F(PhysicsTest, BodyTypeSwitchesStopAndStartMotion) {
    Object* a = ball({0, 10});
    Object* s = ball({3, 10}, 0.5f, "static");
    s->get<Body>()->setBodyType(BodyType::Static);
    steps(20);
    EXPECT_LT(y(a), 9.5f);
    // Compared exactly, since a static body's position must not be disturbed at all, not even by
    // rounding.
    EXPECT_EQ(y(s), 10.0f);

    a->get<Body>()->setBodyType(BodyType::Kinematic);
    s->get<Body>()->setBodyType(BodyType::Dynamic);
    // The ball is falling when it turns kinematic, so equality with this height 20 steps later
    // shows that the switch also dropped its velocity.
    float held = y(a);
    steps(20);
    EXPECT_EQ(y(a), held);  // kinematic: no gravity, and it stopped
    EXPECT_LT(y(s), 9.5f);  // dynamic now: falls

    a->get<Body>()->setVelocity({1, 0});  // kinematic moves by its velocity
    // Fifty steps are one second, so a speed of 1 moves it from x = 0 to x = 1.
    steps(50);
    EXPECT_NEAR(a->position().x, 1.0f, 1e-4f);
    EXPECT_EQ(y(a), held);
}

TEST_F(PhysicsTest, SimulatedOffAndInactiveObjectsTakeNoPartAndComeBack) {
    Object* a = ball({0, 10});
    Object* b = ball({3, 10});
    a->get<Body>()->setSimulated(false);
    b->setActive(false);
    steps(20);
    EXPECT_EQ(y(a), 10.0f);
    EXPECT_EQ(y(b), 10.0f);
    a->get<Body>()->setSimulated(true);
    b->setActive(true);
    // The same 20 steps that left both in place now drop each by about 0.82, to roughly 9.18,
    // which is under the 9.5 limit.
    steps(20);
    EXPECT_LT(y(a), 9.5f);
    EXPECT_LT(y(b), 9.5f);
}

TEST_F(PhysicsTest, MassFollowsDensityAndScaleUnlessFixed) {
    Object* a = ball({0, 10});
    Object* b = ball({3, 10});
    // A mass set by hand replaces the one computed from shape and density, and must survive the
    // rescaling below.
    b->get<Body>()->setMass(2);
    steps(1);
    // A radius of 0.5 with density 1 gives pi * 0.25. Doubling the scale makes the radius 1 and
    // the mass pi, four times as much.
    EXPECT_NEAR(a->get<Body>()->mass(), kPi * 0.25f, 1e-4f);
    a->setLocalScale({2, 2, 1});
    b->setLocalScale({2, 2, 1});
    // The new scale is read back only after a step, which is when the world picks up transform
    // changes.
    steps(1);
    EXPECT_NEAR(a->get<Body>()->mass(), kPi, 1e-4f);
    EXPECT_FLOAT_EQ(b->get<Body>()->mass(), 2);
}

// --- contacts --------------------------------------------------------------------------

TEST_F(PhysicsTest, ContactEntersOnceThenStaysEveryStepOnBothSides) {
    Object* f = floor();
    // The ball's underside starts 0.5 above the floor's top face, so the first steps bring no
    // reports and the begin can be told apart from the stays.
    Object* b = ball({0, 1.5f});
    record(f, "floor");
    record(b, "ball");
    int touchingSteps = 0;
    for (int i = 0; i < 200; ++i) {  // 4 s: the ball falls asleep and still reports
        steps(1);
        auto ev = take();
        // Silence is allowed only before the first touch. After it, one step without reports fails
        // the test.
        if (ev.empty()) {
            ASSERT_EQ(touchingSteps, 0) << "reports stopped at step " << i;
            continue;
        }
        Kind k = touchingSteps == 0 ? Kind::Enter : Kind::Stay;
        ASSERT_EQ(ev.size(), 2u) << "step " << i;
        // Lower id first: the floor was made first.
        EXPECT_EQ(ev[0].who, "floor");
        EXPECT_EQ(ev[1].who, "ball");
        EXPECT_EQ(ev[0].kind, k);
        EXPECT_EQ(ev[1].kind, k);
        ++touchingSteps;
        if (touchingSteps == 1) {
            // Each side gets the contact from its own point of view: the collider, object and body
            // fields name the partner, and the normal points towards it. The floor has no Body, so
            // the ball sees a null one.
            const Contact& seenByBall = ev[1].info;
            EXPECT_EQ(seenByBall.collider, f->get<BoxShape>());
            EXPECT_EQ(seenByBall.object, f);
            EXPECT_EQ(seenByBall.rigidbody, nullptr);
            EXPECT_NEAR(seenByBall.normal().y, -1, 1e-4f);  // from the ball towards the floor
            EXPECT_NEAR(seenByBall.point().y, 0.5f, 0.02f);
            const Contact& seenByFloor = ev[0].info;
            EXPECT_EQ(seenByFloor.object, b);
            EXPECT_EQ(seenByFloor.rigidbody, b->get<Body>());
            EXPECT_NEAR(seenByFloor.normal().y, 1, 1e-4f);
        }
    }
    // Falling 0.5 takes about 16 steps, which leaves roughly 184 touching steps out of 200.
    EXPECT_GT(touchingSteps, 150);
    // Confirms that the run really covered a sleeping ball, without which the unbroken stays above
    // would prove less.
    EXPECT_FALSE(b->get<Body>()->isAwake());
}

TEST_F(PhysicsTest, ColliderOnAChildMovesWithTheParentBodyAndReportsToBoth) {
    floor();
    Object* parent = Object::create("parent");
    parent->setPosition({0, 4, 0});
    parent->add<Body>();
    Object* child = Object::create("child", parent);
    child->setLocalPosition({1, 0, 0});
    child->add<CircleShape>()->setRadius(0.5f);
    record(parent, "parent");
    record(child, "child");
    // The child has no Body of its own, so its circle belongs to the nearest one above it, the
    // parent's.
    EXPECT_EQ(child->get<CircleShape>()->attachedRigidbody(), parent->get<Body>());
    steps(150);
    EXPECT_NEAR(y(parent), 1.0f, 0.02f);  // the child's circle rests on the floor
    // The circle is the body's only shape, so its centre is also the centre of mass. The floor
    // pushes straight through it and the pair lands without tipping.
    EXPECT_NEAR(child->position().x, 1.0f, 0.05f);
    auto ev = take();
    // The contact is told once on the body's object and once on the collider's own object, though
    // they are different objects.
    EXPECT_EQ(count(ev, "parent", Kind::Enter), 1);
    EXPECT_EQ(count(ev, "child", Kind::Enter), 1);
}

TEST_F(PhysicsTest, StaysReachEveryListenerInOrderThroughChangesMadeByOne) {
    // Three listeners on the ball, more than a pair keeps at hand, the second switching
    // the third off and on from its stay: every step tells them in component order, the
    // third whenever it is on by then.
    floor();
    Object* b = ball({0, 1.5f});
    record(b, "one");
    Recorder* two = record(b, "two");
    Recorder* three = record(b, "three");
    steps(60);  // resting, every stay reported
    take();
    int stays = 0;
    two->react = [&](Recorder&, const Event& e) {
        // Counts the stays heard by this listener and flips the third one on the odd counts only,
        // so nothing changes on the second, fourth and sixth steps.
        if (e.kind == Kind::Stay && ++stays % 2 == 1) three->setEnabled(!three->enabled());
    };
    steps(6);
    auto ev = take();
    std::vector<std::string> order;
    for (auto& e : ev) order.push_back(e.who);
    // Off at the first stay, on at the third (heard at once), off at the fifth.
    EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "one", "two", "one", "two", "three",
                                               "one", "two", "three", "one", "two", "one", "two"}));
}

// What a listener looks up on the other side of each pair is kept per pair: each pair
// finds its own partner's component, and one that comes or goes is seen at the next stay.
struct Tag : Component {};

TEST_F(PhysicsTest, StaysFindEachPartnersComponentAsItComesAndGoes) {
    Object* f = floor();
    Object* a = ball({-2, 1.5f}, 0.5f, "a");
    Object* b = ball({2, 1.5f}, 0.5f, "b");
    Tag* ta = a->add<Tag>();
    // Each stay overwrites the entry of its partner, so after a step the map holds the latest
    // answer per ball, with null for a ball that has no Tag.
    std::map<Object*, Tag*> seen;
    record(f, "floor")->react = [&](Recorder&, const Event& e) {
        if (e.kind == Kind::Stay) seen[e.info.object] = e.info.otherComponent<Tag>();
    };
    steps(60);  // resting, every stay reported
    EXPECT_EQ(seen, (std::map<Object*, Tag*>{{a, ta}, {b, nullptr}}));
    Tag* tb = b->add<Tag>();
    steps(1);
    EXPECT_EQ(seen, (std::map<Object*, Tag*>{{a, ta}, {b, tb}}));
    // The component goes while its ball stays in contact, so the next lookup must return null and
    // not a remembered pointer.
    destroy(ta);
    steps(1);
    EXPECT_EQ(seen, (std::map<Object*, Tag*>{{a, nullptr}, {b, tb}}));
}

TEST_F(PhysicsTest, GrownBallRestsHigherWithoutASecondEnter) {
    floor();
    Object* b = ball({0, 1.5f});
    record(b, "ball");
    steps(100);
    EXPECT_NEAR(y(b), 1.0f, 0.02f);
    take();
    // The grown ball starts out sunk 0.5 into the floor and has to be pushed up to a centre of 0.5
    // + 1 = 1.5.
    b->setLocalScale({2, 2, 1});  // radius 1 now
    steps(100);
    EXPECT_NEAR(y(b), 1.5f, 0.02f);
    auto ev = take();
    EXPECT_EQ(count(ev, "ball", Kind::Enter), 0);
    // One stay for each of the 100 steps means the contact carried on through the change of radius
    // with no gap.
    EXPECT_EQ(count(ev, "ball", Kind::Stay), 100);
}

struct FallCase {
    const char* name;
    std::function<void(Object* floor, Object* ball)> act;
};

class PhysicsFallThrough : public PhysicsTest, public testing::WithParamInterface<FallCase> {};

// A sleeping body is not simulated until something wakes it, so every way of removing its support
// has to do that too.
TEST_P(PhysicsFallThrough, RestingBallFalls) {
    Object* f = floor();
    Object* b = ball({0, 1.5f});
    steps(100);  // asleep on the floor by now
    ASSERT_NEAR(y(b), 1.0f, 0.02f);
    ASSERT_FALSE(b->get<Body>()->isAwake());
    GetParam().act(f, b);
    // One second of free fall is about 5 units, from 1 to about -4, so the limit of -1 leaves
    // plenty of room.
    steps(50);
    EXPECT_LT(y(b), -1.0f);
}

// The ball with its collider off also falls: losing its shape ends the contact, but its Body still
// moves under gravity.
INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsFallThrough,
    testing::Values(FallCase{"floorColliderDisabled",
                             [](Object* f, Object*) { f->get<BoxShape>()->setEnabled(false); }},
                    FallCase{"ballColliderDisabled",
                             [](Object*, Object* b) { b->get<CircleShape>()->setEnabled(false); }},
                    FallCase{"floorDeactivated", [](Object* f, Object*) { f->setActive(false); }},
                    FallCase{"floorDestroyed", [](Object* f, Object*) { destroy(f); }},
                    FallCase{"floorColliderDestroyed",
                             [](Object* f, Object*) { destroy(f->get<BoxShape>()); }}),
    [](const auto& p) { return std::string(p.param.name); });

// The expected ball height follows from the target alone, so a new row needs only a y that the
// ball can settle on within 50 steps.
struct MoveCase {
    const char* name;
    Vec3 platformTo;      // where code puts the platform under the sleeping ball
    bool bodyOnPlatform;  // the platform is a static Body, not a bare collider
};

class PhysicsSleeperWakes : public PhysicsTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(PhysicsSleeperWakes, WhenCodeMovesWhatItRestsOn) {
    const MoveCase& c = GetParam();
    Object* p = box("platform", {0, 0}, {2, 1});
    // A bare collider and a static Body must both wake the sleeper when code moves them.
    if (c.bodyOnPlatform) p->add<Body>()->setBodyType(BodyType::Static);
    Object* b = ball({0, 1.5f});
    steps(100);
    ASSERT_FALSE(b->get<Body>()->isAwake());
    p->setPosition(c.platformTo);
    // For the platform moved to -2 the ball falls 2 units, about 32 steps, and has the rest to
    // settle. For the platform raised by 0.3 it starts overlapped and is pushed out upwards.
    steps(50);
    EXPECT_NEAR(b->position().x, 0, 1e-3f);
    // Half the platform's height plus the ball's radius is 1, hence the offset from the platform's
    // centre.
    EXPECT_NEAR(y(b), c.platformTo.y + 1.0f, 0.05f) << "the ball follows the platform";
}

INSTANTIATE_TEST_SUITE_P(Moves, PhysicsSleeperWakes,
                         testing::Values(MoveCase{"colliderDown", {0, -2, 0}, false},
                                         MoveCase{"colliderUp", {0, 0.3f, 0}, false},
                                         MoveCase{"bodyDown", {0, -2, 0}, true},
                                         MoveCase{"bodyUp", {0, 0.3f, 0}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// A resting world skips its sync while nothing that carries physics moves or changes;
// these changes reach a sleeping ball all the same.
struct NoticeCase {
    const char* name;
    float ballY;  // where the ball is a little later
    std::function<void(Object* holder, Object* platform)> act;
};

class PhysicsRestingNotices : public PhysicsTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(PhysicsRestingNotices, TheSleepingBall) {
    Object* holder = Object::create("holder");
    Object* p = box("platform", {0, 0}, {2, 1});
    // The platform hangs under a holder so that some cases can change it purely through its
    // parent, without touching the object that has the collider.
    p->setParent(holder);
    Object* b = ball({0, 1.5f});
    steps(100);
    ASSERT_FALSE(b->get<Body>()->isAwake());
    GetParam().act(holder, p);
    steps(60);
    EXPECT_NEAR(y(b), GetParam().ballY, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Changes, PhysicsRestingNotices,
                         testing::Values(NoticeCase{"parentMoved", 0,
                                                    [](Object* h, Object*) {
                                                        // The platform's top goes from 0.5 to -0.5, and a
                                                        // radius of 0.5 above that puts the ball at 0.
                                                        h->setPosition({0, -1, 0});
                                                    }},
                                         NoticeCase{"parentScaled", 1.5f,
                                                    [](Object* h, Object*) {
                                                        // Doubling the height raises the top face to 1, so
                                                        // the ball rests at 1.5.
                                                        h->setLocalScale({1, 2, 1});
                                                    }},
                                         NoticeCase{"resized", 0.75f,
                                                    [](Object*, Object* p) {
                                                        // A height of 0.5 has its top at 0.25, so the ball
                                                        // rests at 0.75.
                                                        p->get<BoxShape>()->setSize({2, 0.5f});
                                                    }},
                                         NoticeCase{"madeTrigger", -6.18f,  // falls through
                                                    [](Object*, Object* p) {
                                                        // A trigger holds nothing up. Sixty steps of free
                                                        // fall from 1 give 1 - 9.81 * 0.0004 * 1830, about
                                                        // -6.18.
                                                        p->get<BoxShape>()->setTrigger(true);
                                                    }}),
                         [](const auto& p) { return std::string(p.param.name); });

// A world where every body sleeps leaves Box2D out of its steps. Whatever then wakes
// the pile, by code between steps or from a report, must play out exactly as if every
// step had run: the same poses at every step and the same reports.
using Pile = std::vector<Object*>;

struct QuietCase {
    const char* name;
    std::function<void(Pile& pile)> act;  // on the sleeping pile
    bool fromReport;  // acted in the first ball's stay report instead of between steps
};

// Plays one case twice in the same process, with quiet steps skipped and with every step run, so
// the two recordings can be compared value by value.
class PhysicsQuietPile : public PhysicsTest, public testing::WithParamInterface<QuietCase> {
protected:
    // Every ball's pose and the number of bodies awake after every step, and the reports,
    // with quiet steps skipped or not.
    std::vector<float> run(bool skip, std::vector<Event>& reports) {
        engine().scenes().loadScene("test");
        frames(1);  // an empty world: the next one starts fresh, as in the first run
        engine().physics().setSkipQuietSteps(skip);
        floor();
        // The walls' inner faces are at -2 and 2. The four lower balls are 3.72 wide side by side,
        // so they fit with a little room to shift.
        box("left", {-2.1f, 2}, {0.2f, 4});
        box("right", {2.1f, 2}, {0.2f, 4});
        Pile pile;
        // Four balls start at x = -1.5 to 1.5 and y = 1, and three above the gaps at x = -1, 0 and
        // 1. Radii cycle through 0.45, 0.47 and 0.49, so the pile is not symmetric.
        for (int i = 0; i < 7; ++i)
            pile.push_back(
                PhysicsTest::ball({float(i % 4) - 1.5f + (i >= 4 ? 0.5f : 0), i >= 4 ? 2.4f : 1.0f},
                                  0.45f + 0.02f * float(i % 3)));
        Recorder* first = record(pile[0], "first");
        record(pile[5], "top");
        std::vector<float> poses;
        // Records one step: the awake count first, then x, y and angle of each ball still alive. A
        // destroyed ball drops out of the list, and this must happen at the same step in both
        // runs.
        auto step = [&] {
            steps(1);
            poses.push_back(float(engine().physics().awakeBodyCount()));
            for (Object* o : pile)
                if (o->alive()) {
                    poses.push_back(o->position().x);
                    poses.push_back(o->position().y);
                    poses.push_back(o->eulerZ());
                }
        };
        // Must come before the loop below, whose condition would already be false while no body
        // has been made yet.
        step();  // the bodies are made here, awake
        // The cap keeps a pile that does not settle from hanging the test; the check that follows
        // then reports it.
        for (int i = 0; i < 1000 && engine().physics().awakeBodyCount() > 0; ++i) step();
        EXPECT_EQ(engine().physics().awakeBodyCount(), 0) << "the pile must be asleep";
        // Gives the skipping run some steps that really are skipped before the case disturbs the
        // pile.
        for (int i = 0; i < 20; ++i) step();  // quiet steps
        bool done = false;
        if (GetParam().fromReport) {
            // Acts in the middle of delivering a step's reports, and once only: the flag is set
            // before the action runs, and later stays return early.
            first->react = [&](Recorder&, const Event& e) {
                if (done || e.kind != Kind::Stay) return;
                done = true;
                GetParam().act(pile);
            };
        } else {
            GetParam().act(pile);
        }
        for (int i = 0; i < 300; ++i) step();
        first->react = nullptr;  // it holds this call's locals
        // Turns skipping back on whichever way this run had it, since the setting belongs to the
        // engine's world and not to the run.
        engine().physics().setSkipQuietSteps(true);
        // Also empties the journal, so the second run's reports do not follow on from the first
        // run's.
        reports = take();
        return poses;
    }
};

TEST_P(PhysicsQuietPile, WakesAsIfEveryStepHadRun) {
    std::vector<Event> skipped, full;
    std::vector<float> a = run(true, skipped);
    std::vector<float> b = run(false, full);
    // The length depends on how many steps the pile took to fall asleep and on which balls were
    // alive, so a mismatch there already means the runs diverged.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "first difference at step " << i / 21;
    ASSERT_EQ(skipped.size(), full.size());
    for (size_t i = 0; i < skipped.size(); ++i) {
        EXPECT_EQ(skipped[i].who, full[i].who) << i;
        EXPECT_EQ(skipped[i].kind, full[i].kind) << i;
    }
    // Guards against both runs agreeing only because neither reported anything while the pile
    // slept.
    EXPECT_GT(count(skipped, "top", Kind::Stay), 400) << "quiet steps still report stays";
}

// The last field of each row decides whether the action comes between steps or from inside a stay
// report, where part of the step has already been done.
INSTANTIATE_TEST_SUITE_P(
    Wakes, PhysicsQuietPile,
    testing::Values(
        QuietCase{"nothing", [](Pile&) {}, false},
        QuietCase{"ballDroppedOn",
                  [](Pile& pile) {
                      // Adding the new ball to the pile makes its pose part of the comparison from
                      // the next step on.
                      pile.push_back(PhysicsTest::ball({0.2f, 5}, 0.5f, "dropped"));
                  },
                  false},
        QuietCase{"ballTeleported",
                  [](Pile& pile) {
                      pile[2]->setPosition({0.6f, 1.2f, 0});
                  },
                  false},
        QuietCase{"force",
                  [](Pile& pile) {
                      pile[3]->get<Body>()->addForce({-300, 0});
                  },
                  false},
        QuietCase{"impulse",
                  [](Pile& pile) {
                      pile[6]->get<Body>()->addImpulse({0, 2});
                  },
                  true},
        QuietCase{"velocity",
                  [](Pile& pile) {
                      pile[1]->get<Body>()->setVelocity({2, 0});
                  },
                  false},
        QuietCase{"spin", [](Pile& pile) { pile[1]->get<Body>()->setAngularVelocity(400); }, true},
        QuietCase{"wakeUp", [](Pile& pile) { pile[4]->get<Body>()->wakeUp(); }, true},
        QuietCase{"grows",
                  [](Pile& pile) {
                      // The ball's radius goes from 0.47 to about 0.61, so it suddenly overlaps
                      // its neighbours.
                      pile[4]->setLocalScale({1.3f, 1.3f, 1});
                  },
                  true},
        QuietCase{"colliderOff", [](Pile& pile) { pile[0]->get<CircleShape>()->setEnabled(false); },
                  false},
        QuietCase{"madeKinematic",
                  [](Pile& pile) { pile[1]->get<Body>()->setBodyType(BodyType::Kinematic); },
                  false},
        QuietCase{"massChanged", [](Pile& pile) { pile[5]->get<Body>()->setMass(20); }, false},
        QuietCase{"floorMoved",
                  [](Pile&) {
                      // Looked up by name because the pile holds only the balls.
                      engine().findObject("floor")->setPosition({0.3f, -0.2f, 0});
                  },
                  false},
        QuietCase{
            "wallMadeBeside",
            [](Pile&) {
                // The nearer face of this wall is at 2.52 and the outer face of the box is at 2.2,
                // so the new collider touches nothing when it appears during a report.
                PhysicsTest::box("wall", {2.62f, 1.5f}, {0.2f, 3});  // near the right ball, apart
                PhysicsTest::box("wall2", {-2.55f, 1.5f}, {0.2f, 3});
            },
            true},
        QuietCase{"ballDestroyed", [](Pile& pile) { destroy(pile[2]); }, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, DestroyingInsideContactCallbacksIsSafe) {
    // The floor (lower id) is told first. It destroys the ball: the ball hears nothing.
    Object* f = floor();
    Object* b = ball({0, 1.5f});
    record(f, "floor")->react = [&](Recorder&, const Event&) { destroy(b); };
    record(b, "ball");
    steps(60);
    auto ev = take();
    EXPECT_EQ(count(ev, "floor", Kind::Enter), 1);
    // The total also rules out later stays on the floor's side, not only reports to the ball.
    EXPECT_EQ(ev.size(), 1u);
    frames(2);  // the ball's memory is freed; later steps must not reach it

    // A ball (lower id than the second floor) destroys its own object in its report.
    Object* b2 = ball({20, 1.5f});
    Object* f2 = box("floor2", {20, 0}, {4, 1});
    record(b2, "ball2")->react = [](Recorder& r, const Event&) { destroy(r.object()); };
    record(f2, "floor2");
    steps(60);
    // Frames free the destroyed ball, and the steps after them would trip over anything the world
    // still held of it.
    frames(2);
    steps(10);
    ev = take();
    EXPECT_EQ(count(ev, "ball2", Kind::Enter), 1);
    EXPECT_EQ(ev.size(), 1u);
    // Colliders without a Body count here too, since neither floor has one.
    EXPECT_EQ(engine().physics().bodyCount(), 2);  // the two floors
}

TEST_F(PhysicsTest, CallbacksMayReshapeSwitchAndCreate) {
    // The ball is made first, so it is told first and its partner after it.
    Object* a = ball({0, 1.5f});
    Object* f = floor();
    Object* made = nullptr;
    record(f, "floor");
    record(a, "a")->react = [&](Recorder& r, const Event& e) {
        // Only the begin triggers the changes, so they are made once and only one extra ball is
        // created.
        if (e.kind != Kind::Enter) return;
        Object* o = r.object();
        // Changes the body's type, its collider and its scale while the report about that same
        // contact is being delivered, so the partner's report must not depend on them.
        o->get<Body>()->setBodyType(BodyType::Kinematic);
        o->get<CircleShape>()->setEnabled(false);
        o->setLocalScale({2, 2, 1});
        made = ball({3, 1.5f}, 0.5f, "made");
    };
    steps(1);
    // Stops at the step of the first contact, so the journal holds that step's reports alone. The
    // limit of 60 ends the loop if the ball misses.
    for (int i = 0; i < 60 && journal.empty(); ++i) steps(1);
    auto ev = take();
    ASSERT_EQ(ev.size(), 2u);  // the partner still hears of the contact
    EXPECT_EQ(ev[0].who, "a");
    EXPECT_EQ(ev[1].who, "floor");
    ASSERT_NE(made, nullptr);
    float held = y(a);
    steps(60);
    EXPECT_EQ(y(a), held);
    EXPECT_NEAR(y(made), 1.0f, 0.02f);
    ev = take();
    // With its collider off the ball touches nothing, so its contact brings no further stays.
    EXPECT_EQ(count(ev, "a", Kind::Stay), 0);
    EXPECT_EQ(count(ev, "floor", Kind::Enter), 1);  // from the new ball
}

TEST_F(PhysicsTest, TimeScaleZeroRunsNoStepsAndNoReports) {
    floor();
    Object* b = ball({0, 1.5f});
    record(b, "ball");
    // Uses frames and not direct steps, because the time scale acts on how a frame advances the
    // world; a direct step would go ahead regardless.
    frames(120);
    ASSERT_GT(count(take(), "ball", Kind::Stay), 50);
    b->setPosition({0, 4, 0});
    engine().setTimeScale(0);
    frames(30);
    // The position set by code is kept exactly while time stands still, and the ball falls only
    // once the scale is 1 again.
    EXPECT_EQ(y(b), 4.0f);
    EXPECT_TRUE(take().empty());
    engine().setTimeScale(1);
    frames(30);
    EXPECT_LT(y(b), 4.0f);
}

// --- triggers --------------------------------------------------------------------------

struct DetectCase {
    const char* name;
    bool regionHasKinematicBody;  // otherwise the region is a static trigger
    int visitor;                  // 0 dynamic, 1 kinematic, 2 static Body, 3 bare collider
    bool seen;
};

class PhysicsTriggerDetect : public PhysicsTest, public testing::WithParamInterface<DetectCase> {};

TEST_P(PhysicsTriggerDetect, SeesAVisitorByItsBodyKind) {
    const DetectCase& c = GetParam();
    Object* region = box("region", {0, 0}, {4, 4});
    region->get<BoxShape>()->setTrigger(true);
    if (c.regionHasKinematicBody) region->add<Body>()->setBodyType(BodyType::Kinematic);
    Object* v = Object::create("visitor");
    v->add<CircleShape>();
    if (c.visitor < 3) {
        auto* rb = v->add<Body>();
        // Without gravity a dynamic visitor stays in the middle of the region for all five steps.
        rb->setGravityScale(0);
        rb->setBodyType(c.visitor == 0   ? BodyType::Dynamic
                        : c.visitor == 1 ? BodyType::Kinematic
                                         : BodyType::Static);
    }
    record(region, "region");
    steps(5);
    auto ev = take();
    EXPECT_EQ(count(ev, "region", Kind::SensorEnter), c.seen ? 1 : 0);
    // Five steps split into one enter and four stays: the step that reports the enter does not
    // report a stay as well.
    EXPECT_EQ(count(ev, "region", Kind::SensorStay), c.seen ? 4 : 0);
}

// A region without a Body sees only visitors whose Body can move. Give the region a kinematic Body
// and it sees a bare collider too.
INSTANTIATE_TEST_SUITE_P(Pairs, PhysicsTriggerDetect,
                         testing::Values(DetectCase{"staticVsDynamic", false, 0, true},
                                         DetectCase{"staticVsKinematic", false, 1, true},
                                         DetectCase{"staticVsStaticBody", false, 2, false},
                                         DetectCase{"staticVsBareCollider", false, 3, false},
                                         DetectCase{"kinematicVsBareCollider", true, 3, true},
                                         DetectCase{"kinematicVsKinematic", true, 1, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ExitCase {
    const char* name;
    std::function<void(Object* region, Object* ball)> act;
    // A side that is itself inactive or destroyed by the action hears nothing, while its partner
    // still gets the exit.
    bool regionHears, ballHears;
    bool otherGone;  // the exit names a destroyed collider: null
};

class PhysicsTriggerExit : public PhysicsTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(PhysicsTriggerExit, EnterStayThenOneExit) {
    const ExitCase& c = GetParam();
    Object* region = box("region", {0, 0}, {4, 4});
    region->get<BoxShape>()->setTrigger(true);
    Object* b = ball({0, 0});
    b->get<Body>()->setGravityScale(0);
    record(region, "region");
    record(b, "ball");
    // Fetched before the action, since a destroyed object can no longer be asked for them.
    // Afterwards they serve only for comparing addresses.
    Shape* regionCol = region->get<BoxShape>();
    Shape* ballCol = b->get<CircleShape>();

    steps(1);
    auto ev = take();
    // The region was made first and is told first, and each side is given the other's collider.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, Kind::SensorEnter);
    EXPECT_EQ(ev[0].other, ballCol);
    EXPECT_EQ(ev[1].kind, Kind::SensorEnter);
    EXPECT_EQ(ev[1].other, regionCol);
    for (int i = 0; i < 10; ++i) {
        steps(1);
        ev = take();
        ASSERT_EQ(ev.size(), 2u);
        EXPECT_EQ(count(ev, "region", Kind::SensorStay), 1);
        EXPECT_EQ(count(ev, "ball", Kind::SensorStay), 1);
    }

    c.act(region, b);
    // More steps than the exit needs, so that a repeated exit or a stray stay would be counted.
    steps(15);
    ev = take();
    EXPECT_EQ(count(ev, "region", Kind::SensorStay) + count(ev, "ball", Kind::SensorStay), 0);
    EXPECT_EQ(count(ev, "region", Kind::SensorExit), c.regionHears ? 1 : 0);
    EXPECT_EQ(count(ev, "ball", Kind::SensorExit), c.ballHears ? 1 : 0);
    for (const Event& e : ev) {
        Shape* expected = e.who == "region" ? ballCol : regionCol;
        EXPECT_EQ(e.other, c.otherGone ? nullptr : expected) << e.who;
    }
}

// Disabling a collider or its Body leaves the object active, so its recorder still hears the exit.
// A deactivated ball hears nothing, yet the region is still given its collider, while a destroyed
// one is reported as null.
INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsTriggerExit,
    testing::Values(
        ExitCase{"ballLeaves",
                 [](Object*, Object* b) {
                     b->setPosition({10, 0, 0});
                 },
                 true, true, false},
        ExitCase{"ballColliderDisabled",
                 [](Object*, Object* b) { b->get<CircleShape>()->setEnabled(false); }, true, true,
                 false},
        ExitCase{"regionDisabled",
                 [](Object* r, Object*) { r->get<BoxShape>()->setEnabled(false); }, true, true,
                 false},
        ExitCase{"ballNotSimulated",
                 [](Object*, Object* b) { b->get<Body>()->setSimulated(false); }, true, true,
                 false},
        ExitCase{"ballDeactivated", [](Object*, Object* b) { b->setActive(false); }, true, false,
                 false},
        ExitCase{"ballDestroyed", [](Object*, Object* b) { destroy(b); }, true, false, true},
        ExitCase{"regionDestroyed", [](Object* r, Object*) { destroy(r); }, false, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, ExitOnlyForSidesThatHeardTheEnter) {
    // The ball (lower id) destroys itself on entering: the region never heard an enter,
    // so it gets no exit either.
    Object* b = ball({0, 0});
    b->get<Body>()->setGravityScale(0);
    Object* region = box("region", {0, 0}, {4, 4});
    region->get<BoxShape>()->setTrigger(true);
    record(b, "ball")->react = [](Recorder& r, const Event&) { destroy(r.object()); };
    record(region, "region");
    // Steps beyond the enter give an unwanted stay or exit the chance to show up.
    steps(5);
    auto ev = take();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].who, "ball");
}

// --- queries ---------------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapQueries) {
    Object* solid = box("solid", {0, 0}, {2, 2});
    Object* zone = Object::create("zone");
    zone->setPosition({3, 0, 0});
    zone->add<CircleShape>()->setRadius(1);
    zone->get<CircleShape>()->setTrigger(true);
    Object* b = ball({0, 5});
    b->get<Body>()->setGravityScale(0);
    steps(1);
    auto& w = engine().physics();
    std::vector<Shape*> both{solid->get<BoxShape>(), zone->get<CircleShape>()};
    // The circle spans x = 0.9 to 2.1, reaching past the box's edge at 1 and the zone's edge at 2.
    // Triggers are found like solid shapes, and the order of the result is part of the check.
    EXPECT_EQ(w.overlapCircle({1.5f, 0}, 0.6f), both);
    EXPECT_EQ(w.overlapCircle({0, 5}, 0.1f), std::vector<Shape*>{b->get<CircleShape>()});
    EXPECT_TRUE(w.overlapCircle({10, 10}, 1).empty());
    EXPECT_EQ(w.overlapPoint({0, 0}), solid->get<BoxShape>());
    EXPECT_EQ(w.overlapPoint({3, 0.5f}), zone->get<CircleShape>());
    // The point is above the box, whose top is at 1, and below the ball, whose underside is at
    // 4.5.
    EXPECT_EQ(w.overlapPoint({0, 3}), nullptr);
    solid->get<BoxShape>()->setEnabled(false);  // left out at once, before any step
    EXPECT_EQ(w.overlapPoint({0, 0}), nullptr);
}

// --- polygons --------------------------------------------------------------------------

float area(const std::vector<Vec2>& p) {
    // Signed area by the shoelace sum: positive for a counter-clockwise outline, negative for a
    // clockwise one. A unit square gives cross products 0, 1, 1, 0, and half their sum is 1. An
    // empty outline gives 0.
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // The index wraps so that the last point is joined to the first.
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return a / 2;
}

// Points run counter-clockwise from (r, 0), all at distance r from the origin.
std::vector<Vec2> regular(int n, float r) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i)
        p.push_back({r * std::cos(2 * kPi * i / n), r * std::sin(2 * kPi * i / n)});
    return p;
}

struct PolyCase {
    const char* name;
    std::vector<Vec2> outline;
    float area;  // 0: rejected
    // A lower bound, so a different but equally valid way of cutting the outline still passes.
    size_t minPieces;
};

class PhysicsPolygon : public testing::TestWithParam<PolyCase> {};

TEST_P(PhysicsPolygon, CutsIntoConvexPiecesOfAtMostEight) {
    const PolyCase& c = GetParam();
    auto pieces = physics_detail::decomposePolygon(c.outline, 8);
    // A zero area marks an outline that must be refused, which shows as an empty result.
    if (c.area == 0) {
        EXPECT_TRUE(pieces.empty());
        return;
    }
    ASSERT_GE(pieces.size(), c.minPieces);
    float total = 0;
    for (auto& p : pieces) {
        EXPECT_LE(p.size(), 8u);
        EXPECT_TRUE(physics_detail::isConvex(physics_detail::cleanOutline(p)));
        EXPECT_GT(area(p), 0);  // counter-clockwise
        total += area(p);
    }
    // Pieces that all wind the right way and add up to the outline's area leave no uncovered part
    // unless an overlap of the same size hides it.
    EXPECT_NEAR(total, c.area, 1e-4f);
}

// The areas are simple to verify: the L is 2 + 1, the twelve-sided shape is 12 * sin(30°) / 2 = 3,
// and the cup is 4 * 2 less a hollow of 3 * 1.5. Twelve corners cannot fit in one piece of eight,
// hence at least two.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PhysicsPolygon,
    testing::Values(
        PolyCase{"clockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
        PolyCase{"squareWithRepeatsAndCollinear",
                 {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
                 1,
                 1},
        PolyCase{"lShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 2},
        PolyCase{"twelveGon", regular(12, 1), 3.0f, 2},
        PolyCase{
            "cup",
            {{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}},
            3.5f,
            3},
        PolyCase{"bowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0, 0},
        PolyCase{"line", {{0, 0}, {1, 1}, {2, 2}}, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, ConcaveCupHoldsABallInside) {
    Object* cup = Object::create("cup");
    cup->add<PolygonShape>()->setPoints(
        {{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}});
    Object* b = ball({0, 3});
    steps(150);
    // The inner floor is at 0.5, so the centre rests at 1. A ball on the hull would stop at 2.5.
    EXPECT_NEAR(y(b), 1.0f, 0.02f);  // on the inner floor, not on the hull's top at 2
}

TEST_F(PhysicsTest, SelfIntersectingOutlineFallsBackToItsHull) {
    // Must exist before the points are set, because the message is logged during that call.
    LogCapture log;
    Object* o = Object::create("bow");
    o->add<PolygonShape>()->setPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    EXPECT_TRUE(log.contains("convex hull"));
    ASSERT_EQ(o->get<PolygonShape>()->pieces().size(), 1u);
    // The hull of the four points is the unit square, and its positive area shows that it winds
    // counter-clockwise.
    EXPECT_NEAR(area(o->get<PolygonShape>()->pieces()[0]), 1, 1e-5f);
}

// --- determinism -----------------------------------------------------------------------

// `drawBetween`: every step is followed by a pass that places the bodies between steps
// and puts them back, as drawing a window frame does.
std::vector<float> pileUp(bool drawBetween = false) {
    // Starts from a freshly loaded scene, so objects of an earlier run cannot influence this one.
    engine().scenes().loadScene("test");
    engine().runFrame();  // frees the last run
    Object::create("floor")->add<BoxShape>()->setSize({6, 1});
    for (float x : {-3.5f, 3.5f}) {
        Object* wall = Object::create("wall");
        wall->setPosition({x, 5, 0});
        wall->add<BoxShape>()->setSize({1, 10});
    }
    std::vector<Object*> balls;
    for (int i = 0; i < 30; ++i) {
        Object* b = Object::create("ball");
        // Six columns, each ball 0.45 higher than the one before. The shift of 0.013 per ball
        // keeps columns from lining up exactly, and the furthest edge, about 2.78, stays inside
        // the wall face at 3.
        b->setPosition({-2.2f + float(i % 6) * 0.85f + float(i) * 0.013f, 2 + float(i) * 0.45f, 0});
        b->add<Body>();
        b->add<CircleShape>()->setRadius(0.35f);
        balls.push_back(b);
    }
    // Steps, not frames: the frame accumulator's phase differs between the two runs.
    for (int i = 0; i < 250; ++i) {
        engine().physics().step(0.02f);
        // The object places the bodies when it is made and puts them back when it is destroyed,
        // here at the end of the same statement and so before the next step.
        if (drawBetween) PhysicsWorld::BetweenSteps between(engine().physics(), 0.37f);
    }
    std::vector<float> out;
    for (Object* b : balls) {
        Vec3 p = b->position();
        // Three floats per ball: x, y and angle, an order that the height check in the
        // repeatability test relies on.
        out.insert(out.end(), {p.x, p.y, b->eulerAngles().z});
    }
    return out;
}

TEST_F(PhysicsTest, IdenticalRunsAreBitIdentical) {
    std::vector<float> a = pileUp();
    std::vector<float> b = pileUp();
    ASSERT_EQ(a.size(), b.size());
    // Compares raw bytes, so even a difference in the last bit fails.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // Index 1 and every third after it are the heights. A ball on the floor has its centre at 0.5
    // + 0.35 = 0.85, and 0.8 allows for slight overlap.
    for (size_t i = 1; i < a.size(); i += 3) EXPECT_GT(a[i], 0.8f);  // all in the box
}

TEST_F(PhysicsTest, DrawingBetweenStepsChangesNothingTheSimulationSees) {
    std::vector<float> plain = pileUp();
    std::vector<float> drawn = pileUp(true);
    ASSERT_EQ(plain.size(), drawn.size());
    EXPECT_EQ(std::memcmp(plain.data(), drawn.data(), plain.size() * sizeof(float)), 0);
}

TEST_F(PhysicsTest, BetweenStepsPlacesMovingBodiesPartWayAndPutsThemBack) {
    Object* falling = ball({0, 5});
    Object* label = Object::create("label");
    label->setParent(falling);
    label->setLocalPosition({0, 0, 1});  // in front: the turn leaves it on the axis
    Object* placed = ball({3, 5}, 0.5f, "placed");
    falling->get<Body>()->setAngularVelocity(90);
    steps(5);
    // The poses before and after the last step are the two ends that the placement in between
    // works from.
    const float y0 = y(falling), a0 = falling->eulerZ();
    steps(1);
    const float y1 = y(falling), a1 = falling->eulerZ();
    placed->setPosition({3, 7, 0});  // code puts it somewhere: drawn there, not in between
    // Taken after the last step and compared once the bodies are back, so it must be read before
    // the block below.
    const uint64_t version = falling->transformVersion();
    {
        // A quarter of the way: the ball goes from about 4.9411 to 4.9176 in the last step, so it
        // is placed near 4.9353. The block's end destroys the object, which is what restores the
        // poses.
        PhysicsWorld::BetweenSteps between(engine().physics(), 0.25f);
        EXPECT_NEAR(y(falling), y0 + (y1 - y0) * 0.25f, 1e-5f);
        EXPECT_NEAR(falling->eulerZ(), a0 + (a1 - a0) * 0.25f, 1e-3f);
        EXPECT_NEAR(label->position().y, y(falling), 1e-5f) << "children go along";
        EXPECT_FLOAT_EQ(y(placed), 7);
    }
    // Compared exactly: the stored pose must return as it was, not be recomputed with rounding.
    EXPECT_EQ(y(falling), y1);
    EXPECT_EQ(falling->eulerZ(), a1);
    EXPECT_FLOAT_EQ(label->position().y, y1);
    EXPECT_EQ(falling->transformVersion(), version) << "no move for physics to notice";
}

}  // namespace
