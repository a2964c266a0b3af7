/*
 * Checks the physics world on balls of radius 20: damping and rest, the callbacks of a contact,
 * rays, and above all that a run can be repeated exactly. The fixture owns the balls and gives
 * each a tag, through which callbacks and rays find its name again. The tests for exact repetition
 * write a run down as one string of contacts and final motion, and compare the strings of two runs
 * made under different conditions.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include "engine/core/Strings.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// At this rate a speed of 280 moves a ball one unit per step.
constexpr float kStep = 1.0f / 280;

// A world whose origin lies at (500, 500) of the test's space, which is 1000 x 1000.
class PhysicsTest : public testing::Test {
protected:
    PhysicsBody& addBall(const std::string& name, Vec2 position, Vec2 velocity = {}) {
        // The vector holds pointers, so the references that this method returns stay valid when it
        // grows.
        auto& ball =
            balls.emplace_back(PhysicsBody::createCircle(20, 2, {.restitution = 0.9f, .friction = 0}));
        // Tags count from 1 and are unique as long as balls leave the vector only all at once, as
        // clear() does.
        ball->tag = static_cast<int>(balls.size());
        names[ball->tag] = name;
        ball->setPosition(position);
        ball->setVelocity(velocity);
        world->add(*ball);
        return *ball;
    }

    const std::string& nameOf(const PhysicsBody& body) { return names[body.tag]; }

    void step(int steps) {
        while (steps-- > 0) {
            world->step(kStep);
        }
    }

    std::map<int, std::string> names;
    // Declared before the world, which lets go of them when it ends.
    std::vector<std::unique_ptr<PhysicsBody>> balls;
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>(Vec2{500, 500});
};

TEST_F(PhysicsTest, RestIsJudgedBeforeDamping) {
    struct Case {
        float speed, damping;
        bool atRest;
        float speedAfter;
    };
    // A speed of 0.5 still counts as rest and 0.51 does not. Damping scales by 1 - damping *
    // kStep: 280 at 28 loses a tenth and gives 252, while 1000 would turn the ball round and stops
    // at 0 instead. That last ball ends the step without speed, yet is not at rest, because rest
    // was judged first.
    for (const Case c : {Case{0.5f, 0, true, 0.5f}, Case{0.51f, 0, false, 0.51f}, Case{280, 28, false, 252},
                         Case{280, 1000, false, 0}}) {
        PhysicsBody& ball = addBall("ball", {100, 100}, {c.speed, 0});
        ball.linearDamping = c.damping;
        EXPECT_FALSE(ball.atRest);
        step(1);
        EXPECT_EQ(ball.atRest, c.atRest) << c.speed;
        EXPECT_FLOAT_EQ(ball.velocity().x, c.speedAfter);
        // The ball moves by the speed it had before damping.
        EXPECT_FLOAT_EQ(ball.position().x, 100 + c.speed * kStep);
        world->remove(ball);
    }
}

TEST_F(PhysicsTest, ContactsAreReportedOnceAndMayBeWavedThrough) {
    for (const bool solid : {true, false}) {
        PhysicsBody& moving = addBall("a", {100, 100});
        PhysicsBody& standing = addBall("b", {200, 100});
        moving.applyImpulse({560, 0});
        std::vector<std::string> heard;
        const Lifetime listening;
        {
            // Ends with this block, before the first step, so "seen" must not be heard.
            const Lifetime watchingOnce;
            world->watchContacts(watchingOnce,
                                 [&](const PhysicsBody&, const PhysicsBody&) { heard.emplace_back("seen"); });
        }
        world->watchContacts(listening,
                             [&](const PhysicsBody&, const PhysicsBody&) { heard.emplace_back("watched"); });
        world->setContactListener(
            listening, {.onBegin = [&](PhysicsBody&, PhysicsBody&) { heard.emplace_back("begin"); },
                        .onPreSolve = [&](PhysicsBody&, PhysicsBody&) { return solid; },
                        .onSeparate = [&](PhysicsBody&, PhysicsBody&) { heard.emplace_back("separate"); }});
        step(200);
        EXPECT_THAT(heard, ElementsAre("watched", "begin", "separate"));
        // A solid ball is pushed along by the hit. One that is waved through stays where it is,
        // and the moving ball comes out beyond it.
        EXPECT_EQ(standing.position().x > 200, solid);
        EXPECT_EQ(moving.position().x > standing.position().x, !solid);
        world->remove(moving);
        world->remove(standing);
    }
}

TEST_F(PhysicsTest, ACallbackMayMoveRemoveAndAddBodiesAndEndItsListener) {
    // The balls stand 20 apart and so overlap from the start: the first step finds several
    // contacts at once, and the callback changes the world while they are being reported.
    PhysicsBody& moved = addBall("moved", {100, 100});
    PhysicsBody& removed = addBall("removed", {120, 100});
    addBall("bystander", {140, 100});
    Lifetime listening;
    int calls = 0;
    PhysicsBody* added = nullptr;
    world->setContactListener(listening, {.onBegin = [&](PhysicsBody&, PhysicsBody&) {
                                  ++calls;
                                  moved.setPosition({700, 700});
                                  world->remove(removed);
                                  added = &addBall("added", {300, 300}, {280, 0});
                                  // Ends the listener from within its own call, so the other
                                  // contacts of the same step must not reach it.
                                  listening.end();
                              }});
    step(11);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(moved.position(), (Vec2{700, 700}));
    // Added during the first step, the ball moves only in the ten that follow, one unit in each:
    // 310 and not 311.
    EXPECT_NEAR(added->position().x, 310, 0.01);
    // Only the bystander is left on this line; the others were moved, removed or added elsewhere.
    EXPECT_EQ(world->rayCast({0, 100}, {1000, 100}).size(), 1U);
}

TEST_F(PhysicsTest, RaysReportEveryBodyNearestFirstButNotWhereTheyStart) {
    addBall("far", {700, 100});
    addBall("start", {100, 100});
    addBall("disabled", {400, 100}).setEnabled(false);
    // Moved after it was added, with no step in between, so the ray must already see the new
    // place.
    addBall("placed", {900, 900}).setPosition({300, 100});
    addBall("near", {500, 100});

    const std::vector<RayHit> hits = world->rayCast({200, 100}, {1100, 100});
    std::vector<std::string> found(hits.size());
    std::ranges::transform(hits, found.begin(), [this](const RayHit& hit) { return nameOf(*hit.body); });
    ASSERT_THAT(found, ElementsAre("placed", "near", "far"));
    // The ray enters the ball at 300 on its near side, 20 before the centre and 80 from the ray's
    // start. The normal points back against the ray.
    EXPECT_NEAR(hits[0].point.x, 280, 0.01);
    EXPECT_NEAR(hits[0].distance, 80, 0.01);
    EXPECT_EQ(hits[0].normal, (Vec2{-1, 0}));
}

// A tight pack hit at speed has many contacts in one step, where the solver's order matters most.
TEST_F(PhysicsTest, ARunTurnedThrough180DegreesIsItsExactImage) {
    // Also the world's origin, so that a half turn only changes the signs of the coordinates about
    // it and loses nothing to rounding.
    const Vec2 centre{500, 500};
    const auto play = [&](std::uint32_t seed, bool turned) {
        balls.clear();
        world = std::make_unique<PhysicsWorld>(centre);
        auto box = PhysicsBody::createEdgeBox({1000, 1000}, 200);
        box->setPosition(centre);
        world->add(*box);
        const float sign = turned ? -1 : 1;
        std::mt19937 random(seed);
        // From -1000 to 999, and the same for both runs of a seed, because each starts its own
        // generator.
        const auto sideways = static_cast<float>(random() % 2000) - 1000;
        std::vector<PhysicsBody*> pack{&addBall("cue", centre + Vec2{0, -300} * sign)};
        for (int i = 0; i < 16; ++i) {
            const int row = i / 4;
            // Four rows of four, 41 apart for balls 40 wide, so they start one unit clear of each
            // other. The columns run from -60 to 63, which keeps the pack itself from being
            // symmetrical.
            const Vec2 offset{41.0f * static_cast<float>(i % 4) - 60, 41.0f * static_cast<float>(row)};
            pack.push_back(&addBall(std::to_string(i), centre + offset * sign));
        }

        // What went before must not matter either: here the balls of one run have been elsewhere.
        for (PhysicsBody* ball : turned ? pack : std::vector<PhysicsBody*>{}) {
            const Vec2 home = ball->position();
            // Sends the ball to the far side for one step and back, so that the turned run starts
            // with another past but the same positions.
            ball->setPosition({home.y < 500 ? 900.0f : 100.0f, home.x});
            step(1);
            ball->setPosition(home);
        }
        pack[0]->setVelocity(Vec2{sideways, 9000} * sign);

        std::string story;
        const Lifetime listening;
        world->setContactListener(
            listening,
            {.onBegin = [&](PhysicsBody& a, PhysicsBody& b) { story += nameOf(a) + '+' + nameOf(b); },
             .onSeparate = [&](PhysicsBody& a, PhysicsBody& b) { story += nameOf(a) + '-' + nameOf(b); }});
        step(300);
        for (const PhysicsBody* ball : pack) {
            // Turns the velocity back for the comparison. Adding zero makes a negative zero
            // positive; %a would print the two differently.
            const Vec2 velocity = ball->velocity() * sign + Vec2{};
            // %a writes a float exactly, in hexadecimal, so strings that match mean equal values
            // and not merely close ones.
            story += format(" %a,%a", velocity.x, velocity.y);
            EXPECT_TRUE((Rect{0, 0, 1000, 1000}.contains(ball->position())));
        }
        // The world must end before the box, which is local here, and before the next run clears
        // the balls.
        world.reset();
        return story;
    };
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        EXPECT_EQ(play(seed, false), play(seed, true)) << seed;
    }
}

// A world that has been through a run of its own, forgetting its contacts, plays the next as a new world
// does: without that the solver starts from the pushes of the contacts that it remembers.
TEST_F(PhysicsTest, AWorldThatForgetsItsContactsPlaysOnAsANewOne) {
    const Vec2 centre{500, 500};
    const auto play = [&](bool beenThrough, bool forgets) {
        balls.clear();
        world = std::make_unique<PhysicsWorld>(centre);
        std::vector<std::pair<PhysicsBody*, Vec2>> pack;
        // Each a hair into the next, as pieces that came to rest against each other.
        for (int i = 0; i < 6; ++i) {
            // Neighbours overlap by 0.05, so each pair is in contact from the first step.
            const Vec2 home = centre + Vec2{39.95f * static_cast<float>(i), 0};
            pack.emplace_back(&addBall(std::to_string(i), home), home);
        }
        const auto strike = [&] {
            for (const auto& [ball, home] : pack) {
                ball->setPosition(home);
                ball->setVelocity({});
            }
            // Drives the first ball away from the row, so the rest move only by the pushes of
            // their own overlaps, where remembered contacts show most.
            pack[0].first->setVelocity({-3000, 0});
        };
        if (beenThrough) {
            strike();
            step(3);
        }
        // Comes before strike(), so both kinds of run start from the same positions and speeds and
        // differ only in what the world remembers.
        if (forgets) world->forgetContacts();
        strike();

        std::string story;
        const Lifetime listening;
        world->setContactListener(listening, {.onBegin = [&](PhysicsBody& a, PhysicsBody& b) {
                                      story += nameOf(a) + '+' + nameOf(b);
                                  }});
        step(20);
        for (const auto& [ball, home] : pack) {
            story += format(" %a,%a", ball->position().x, ball->velocity().x);
        }
        world.reset();
        return story;
    };
    const std::string fresh = play(false, false);
    // The control: a world that does not forget has to play differently, or the equality below
    // would prove nothing.
    EXPECT_NE(play(true, false), fresh) << "the run before leaves no trace, so this shows nothing";
    EXPECT_EQ(play(true, true), fresh);
    // Forgetting must also change nothing in a world that has no contacts yet.
    EXPECT_EQ(play(false, true), fresh);
}

TEST_F(PhysicsTest, AStepUnheardTellsNoOneAndLetsNothingThrough) {
    PhysicsBody& moving = addBall("a", {100, 100}, {1000, 0});
    // At 39 apart the balls overlap already, so the contact falls in the very first step.
    PhysicsBody& standing = addBall("b", {139, 100});
    std::vector<std::string> heard;
    const Lifetime listening;
    world->watchContacts(listening,
                         [&](const PhysicsBody&, const PhysicsBody&) { heard.emplace_back("watched"); });
    world->setContactListener(
        listening, {.onBegin = [&](PhysicsBody&, PhysicsBody&) { heard.emplace_back("begin"); },
                    .onPreSolve = [&](PhysicsBody&, PhysicsBody&) { return false; },
                    .onSeparate = [&](PhysicsBody&, PhysicsBody&) { heard.emplace_back("separate"); }});
    // onPreSolve would let the balls pass, but is not asked in such a step, so the contact is
    // solid and the standing ball gets pushed.
    world->stepUnheard(kStep);
    EXPECT_THAT(heard, testing::IsEmpty());
    EXPECT_GT(standing.velocity().x, 0) << "the contact was waved through";
    EXPECT_LT(moving.velocity().x, 1000);

    // It has met already, so the steps that follow hear only its end.
    step(100);
    EXPECT_THAT(heard, ElementsAre("separate"));
}

}  // namespace
