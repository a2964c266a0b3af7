#include <algorithm>
#include <random>

#include "engine/core/Strings.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/engine/StageTest.h"

using namespace engine;
using testing::ElementsAre;

namespace {

constexpr float kStep = 1.0f / 280;

PhysicsBody& bodyOf(Node* node) {
    return *static_cast<PhysicsBody*>(node->component());
}

class PhysicsTest : public StageTest {
protected:
    PhysicsTest() { openStage({500, 500}); }

    // The bodies stand on a 1000 x 1000 node, so that its origin is not the scene's.
    void openStage(Vec2 stagePosition) {
        auto* physicsScene = make<PhysicsScene>();
        world = &physicsScene->physicsWorld();
        stage = physicsScene->add(make<Node>(), stagePosition);
        stage->setSize({1000, 1000});
        stage->setAnchor({0.5f, 0.5f});
        driver.open(physicsScene);
    }

    Node* addBall(const std::string& name, Vec2 position, Vec2 velocity = {}) {
        Node* ball = make<Node>();
        ball->setName(name);
        ball->setComponent(PhysicsBody::createCircle(20, 2, {.restitution = 0.9f, .friction = 0}));
        bodyOf(ball).setVelocity(velocity);
        return stage->add(ball, position);
    }

    void step(int steps) {
        while (steps-- > 0) {
            world->step(kStep);
        }
    }

    PhysicsWorld* world = nullptr;
    Node* stage = nullptr;
};

TEST_F(PhysicsTest, RestIsJudgedBeforeDamping) {
    struct Case {
        float speed, damping;
        bool atRest;
        float speedAfter;
    };
    for (const Case c : {Case{0.5f, 0, true, 0.5f}, Case{0.51f, 0, false, 0.51f}, Case{280, 28, false, 252},
                         Case{280, 1000, false, 0}}) {
        Node* ball = addBall("ball", {100, 100}, {c.speed, 0});
        bodyOf(ball).linearDamping = c.damping;
        EXPECT_FALSE(bodyOf(ball).atRest);
        step(1);
        EXPECT_EQ(bodyOf(ball).atRest, c.atRest) << c.speed;
        EXPECT_FLOAT_EQ(bodyOf(ball).velocity().x, c.speedAfter);
        EXPECT_FLOAT_EQ(ball->x(), 100 + c.speed * kStep);
        ball->removeFromParent();
    }
}

TEST_F(PhysicsTest, ContactsAreReportedOnceAndMayBeWavedThrough) {
    for (const bool solid : {true, false}) {
        Node* moving = addBall("a", {100, 100});
        Node* standing = addBall("b", {200, 100});
        bodyOf(moving).applyImpulse({560, 0});
        std::vector<std::string> heard;
        const Lifetime listening;
        {
            const Lifetime watchingOnce;
            world->watchContacts(watchingOnce, [&](const Node&, const Node&) { heard.emplace_back("seen"); });
        }
        world->watchContacts(listening, [&](const Node&, const Node&) { heard.emplace_back("watched"); });
        world->setContactListener(listening,
                                  {.onBegin = [&](Node&, Node&) { heard.emplace_back("begin"); },
                                   .onPreSolve = [&](Node&, Node&) { return solid; },
                                   .onSeparate = [&](Node&, Node&) { heard.emplace_back("separate"); }});
        step(200);
        EXPECT_THAT(heard, ElementsAre("watched", "begin", "separate"));
        EXPECT_EQ(standing->x() > 200, solid);
        EXPECT_EQ(moving->x() > standing->x(), !solid);
        stage->removeAllChildren();
    }
}

TEST_F(PhysicsTest, ACallbackMayMoveRemoveAndAddBodiesAndEndItsListener) {
    Node* moved = addBall("moved", {100, 100});
    Node* removed = addBall("removed", {120, 100});
    addBall("bystander", {140, 100});
    Lifetime listening;
    int calls = 0;
    Node* added = nullptr;
    world->setContactListener(listening, {.onBegin = [&](Node&, Node&) {
                                  ++calls;
                                  moved->setPosition({700, 700});
                                  removed->removeFromParent();
                                  added = addBall("added", {300, 300}, {280, 0});
                                  listening.end();
                              }});
    step(1);
    driver.step();
    step(10);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(moved->position(), (Vec2{700, 700}));
    EXPECT_NEAR(added->x(), 310, 0.01);
    EXPECT_EQ(world->rayCast({0, 100}, {1000, 100}).size(), 1U);
}

TEST_F(PhysicsTest, RaysReportHiddenNodesNearestFirstButNotWhereTheyStart) {
    openStage({600, 500});
    addBall("far", {700, 100});
    addBall("hidden", {500, 100})->setVisible(false);
    addBall("start", {100, 100});
    bodyOf(addBall("disabled", {400, 100})).setEnabled(false);
    addBall("placed", {900, 900})->setPosition({300, 100});

    const std::vector<RayHit> hits = world->rayCast({200, 100}, {1100, 100});
    std::vector<std::string> names(hits.size());
    std::ranges::transform(hits, names.begin(), [](const RayHit& hit) { return hit.node->name(); });
    ASSERT_THAT(names, ElementsAre("placed", "hidden", "far"));
    EXPECT_NEAR(hits[0].point.x, 380, 0.01);
    EXPECT_NEAR(hits[0].distance, 180, 0.01);
    EXPECT_EQ(hits[0].normal, (Vec2{-1, 0}));
}

// A tight pack hit at speed has many contacts in one step, where the solver's order matters most.
TEST_F(PhysicsTest, ARunTurnedThrough180DegreesIsItsExactImage) {
    const auto play = [this](std::uint32_t seed, bool turned) {
        openStage(visibleSize().centre());
        stage->setComponent(PhysicsBody::createEdgeBox({1000, 1000}, 200));
        const float sign = turned ? -1 : 1;
        std::mt19937 random(seed);
        const auto sideways = static_cast<float>(random() % 2000) - 1000;
        std::vector<Node*> balls{addBall("cue", stage->centre() + Vec2{0, -300} * sign)};
        for (int i = 0; i < 16; ++i) {
            const int row = i / 4;
            const Vec2 offset{41.0f * static_cast<float>(i % 4) - 60, 41.0f * static_cast<float>(row)};
            balls.push_back(addBall(std::to_string(i), stage->centre() + offset * sign));
        }

        // What went before must not matter either: here the balls of one run have been elsewhere.
        for (Node* ball : turned ? balls : std::vector<Node*>{}) {
            const Vec2 home = ball->position();
            ball->setPosition({home.y < 500 ? 900.0f : 100.0f, home.x});
            step(1);
            ball->setPosition(home);
        }
        bodyOf(balls[0]).setVelocity(Vec2{sideways, 9000} * sign);

        std::string story;
        const Lifetime listening;
        world->setContactListener(
            listening, {.onBegin = [&](Node& a, Node& b) { story += a.name() + '+' + b.name(); },
                        .onSeparate = [&](Node& a, Node& b) { story += a.name() + '-' + b.name(); }});
        step(300);
        for (Node* ball : balls) {
            const Vec2 velocity = bodyOf(ball).velocity() * sign + Vec2{};
            story += format(" %a,%a", velocity.x, velocity.y);
            EXPECT_TRUE((Rect{0, 0, 1000, 1000}.contains(ball->position())));
        }
        return story;
    };
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        EXPECT_EQ(play(seed, false), play(seed, true)) << seed;
    }
}

}  // namespace
