/*
 * Drives a running engine through a test driver and checks its scene graph: node geometry,
 * scheduled callbacks, actions, easing curves, scene changes, sprites, labels and snow. Most tests
 * put nodes into the running scene, let the driver advance frames or send taps, and then compare
 * counters, positions or texts. The expected numbers rest on a frame of 1/60 second, and a change
 * of scene takes effect in a frame rather than in the call that asks for it.
 */
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSnow.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/StageTest.h"

using namespace engine;
using testing::ElementsAre;

using SceneTest = StageTest;

// With y pointing up, a clockwise quarter turn about the middle of the left edge makes the 40 long
// child hang down from (50, 50). In its parent it covers x 45 to 55 and y 10 to 50.
TEST_F(SceneTest, ABoundingBoxIncludesAnchorScaleAndClockwiseRotation) {
    Node* parent = scene().add(make<Node>(), {100, 100});
    parent->setScale(2);
    Node* child = parent->add(make<Node>(), {50, 50});
    child->setSize({40, 10});
    child->setAnchor({0, 0.5f});
    child->setRotation(90);

    const Rect box = child->boundingBox();
    EXPECT_NEAR(box.x, 45, 1e-3);
    EXPECT_NEAR(box.y, 10, 1e-3);
    EXPECT_NEAR(box.height, 40, 1e-3);
    // The parent's offset of 100 and scale of 2 put the child at x 190 to 210 and y 120 to 200 in
    // the world. The point at y 270 would be hit if the turn went the other way.
    EXPECT_TRUE(child->hitTest({200, 130}));
    EXPECT_FALSE(child->hitTest({200, 270}));
    // At scale 0 even the anchor point itself, (200, 200), must miss.
    child->setScale(0);
    EXPECT_FALSE(child->hitTest({200, 200}));
}

TEST_F(SceneTest, AnIntervalFiresAtMostOnceAFrameAndDropsWhatIsLeft) {
    int fast = 0;
    int slow = 0;
    int second = 0;
    Node* node = addNode();
    node->schedule("fast", 1.0f / 280, [&](float) { ++fast; });
    // This interval is one and a half frames, so it fires on every second frame and the spare half
    // frame is dropped: 60 times in 120 frames. Carrying the rest over would give 80.
    node->schedule("slow", 0.025f, [&](float) { ++slow; });
    node->schedule("second", 1, [&](float) { ++second; });
    driver.step(120);
    EXPECT_THAT((std::array{fast, slow, second}), ElementsAre(120, 60, 2));

    node->pause();
    driver.step(10);
    EXPECT_EQ(fast, 120);
}

TEST_F(SceneTest, ASequenceCarriesTimeOverAndEndsExactly) {
    Node* node = addNode();
    int rounds = 0;
    // One round lasts 0.025 s, so 40 rounds take exactly 60 frames. After 59 frames 0.983 s have
    // passed, which is 39 whole rounds. If each round dropped its spare time it would take two
    // frames, and only 30 would be done by the end.
    node->runAction(act::repeat(
        act::sequence(act::moveBy(0.025f, {10, 0}, ease::backOut), act::call([&] { ++rounds; })), 40));
    // An endless repeat of an action without length must not trap the frame in a loop. Its tag
    // lets it be stopped alone, and then no action may be left, since the finished repeat has to
    // drop out by itself.
    node->runAction(act::repeatForever(act::delay(0)), 7);
    driver.step(59);
    EXPECT_EQ(rounds, 39);
    driver.step();
    EXPECT_EQ(rounds, 40);
    // The easing overshoots on its way, yet 40 moves of 10 must add up to 400 without rounding
    // drift, hence the exact comparison.
    EXPECT_EQ(node->position(), (Vec2{400, 0}));

    node->stopActionsByTag(7);
    EXPECT_FALSE(node->hasActions());
}

TEST(Easing, RunsFromZeroToOneWithoutAJump) {
    for (const Easing& easing :
         {Easing(ease::cubicOut), Easing(ease::backOut), Easing(ease::bounceOut), Easing(ease::elasticOut)}) {
        EXPECT_NEAR(easing(0), 0, 1e-5);
        EXPECT_NEAR(easing(1), 1, 1e-3);
        // Neighbouring samples are a thousandth apart and may differ by 0.02 at most, so a gap
        // between two pieces of a curve shows up here.
        for (int i = 0; i < 1000; ++i)
            ASSERT_NEAR(easing(i / 1000.0f), easing((i + 1) / 1000.0f), 0.02);
    }
}

TEST_F(SceneTest, ANodeMayRemoveItselfFromAnyOfItsCallbacksAndThenHearsNothing) {
    // Each entry ties the callback to a node in another way: action, schedule, notification or
    // touch. The sequence holds the callback twice, so its second call has to be skipped once the
    // first has removed the node.
    const std::function<void(Node*, std::function<void()>)> triggers[] = {
        [](Node* node, auto callback) {
            node->runAction(act::sequence(act::call(callback), act::call(callback)));
        },
        [](Node* node, auto callback) { node->schedule("tick", 0, [callback](float) { callback(); }); },
        [](Node* node, auto callback) { node->observe("ping", callback); },
        [](Node* node, auto callback) {
            node->addTouchListener()->onEnded = [callback](const Touch&) { callback(); };
        },
    };
    for (const auto& trigger : triggers) {
        int calls = 0;
        Node* parent = addNode();
        // The callback removes the parent and not the node that is calling, so the caller leaves
        // the scene along with its whole branch while its own callback is still running.
        trigger(parent->add(make<Node>(), {}), [&] {
            ++calls;
            parent->removeFromParent();
        });
        // Every trigger gets several chances to fire again: two posts and a tap in each of two
        // rounds. The tap also has to let frames pass, because nothing else here moves the action
        // and the schedule on.
        for (int round = 0; round < 2; ++round) {
            notifications().post("ping");
            notifications().post("ping");
            driver.tap(Vec2{1, 1});
        }
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(SceneTest, TheOldSceneRestsAndIsDestroyedBeforeTheNewOneEnters) {
    struct Witness : Node {
        Witness(std::vector<std::string>& story, std::string name) : story(story) {
            setName(std::move(name));
        }
        ~Witness() override { story.push_back(name() + " destroyed"); }
        void onEnter() override { story.push_back(name() + " entered"); }
        std::vector<std::string>& story;
    };
    std::vector<std::string> story;
    Node* old = scene().add(make<Witness>(story, "old"), {});
    // The old scene must outlive the callback that replaces it, so "callback returned" comes
    // before "old destroyed". The second callback is due in the same frame but must no longer run.
    old->scheduleOnce("leave", 0, [&] {
        auto* next = make<Scene>();
        next->addChild(make<Witness>(story, "new"));
        director().replaceScene(next);
        story.emplace_back("callback returned");
    });
    old->scheduleOnce("too late", 0, [&] { story.emplace_back("too late"); });
    driver.step();
    EXPECT_THAT(story, ElementsAre("old entered", "callback returned", "old destroyed", "new entered"));
    // The new witness writes to the local story when it is destroyed. Opening another scene
    // destroys it now, while the story still exists, and not during the fixture's teardown.
    driver.open(make<Scene>());
}

TEST_F(SceneTest, ASpriteKeepsItsSizeUnderAnotherTexture) {
    Sprite* sprite = Sprite::create(kTestButton);
    const Size size = sprite->size();
    sprite->setTexture(kTestPopup);
    // This guards the test itself: if both pictures had the same size, the next check would prove
    // nothing.
    EXPECT_NE(sprite->texture()->size(), size);
    EXPECT_EQ(sprite->size(), size);
    EXPECT_THAT(driver.missingResources(), testing::IsEmpty());
}

TEST_F(SceneTest, ALabelWrapsAndShrinksToItsRoom) {
    Label* label = Label::create("several words that cannot share one line", kTestFont, 40);
    const Size oneLine = label->size();
    // A height of 0 leaves the height free, so text that needs more than 0.7 of its one-line width
    // grows to two lines.
    label->setDimensions({oneLine.width * 0.7f, 0});
    EXPECT_EQ(label->height(), 2 * oneLine.height);

    // An enormous word without a place to break, ending in a byte that is not valid UTF-8, must
    // still be scaled down to the maximum width.
    Label* hostile = Label::create(std::string(100000, 'W') + "\xFF", kTestFont, 40);
    hostile->setMaxWidth(300);
    EXPECT_NEAR(hostile->width(), 300, 1);
}

TEST_F(SceneTest, ALabelCutToItsWidthEndsBetweenLettersInAnEllipsis) {
    Label* label = Label::create("Ada", kTestFont, 40);
    const float room = 1.5f * label->width();
    label->setCutWidth(room);
    EXPECT_EQ(label->text(), "Ada");

    // The cut falls after the space, which is dropped, and a label keeps its whole text for the next change.
    label->setText("Ada Lovelace");
    EXPECT_EQ(label->text(), "Ada...");
    EXPECT_LE(label->width(), room);
    // A cut width of 0 lifts the limit and brings the whole text back.
    label->setCutWidth(0);
    EXPECT_EQ(label->text(), "Ada Lovelace");

    label->setText(std::string(100000, 'W'));
    label->setCutWidth(room);
    EXPECT_THAT(label->text(), testing::MatchesRegex("W+\\.\\.\\."));
    EXPECT_LE(label->width(), room);
}

TEST_F(SceneTest, SnowRemovesItselfAfterTheLastFlake) {
    scene().addChild(make<ParticleSnow>(ParticleSnow::Settings{.duration = 1, .life = 1}));
    // Flakes appear for one second and live for one more, so the last is gone at 2 s. The checks
    // fall on either side of that, at 1.9 s and 2.1 s.
    driver.run(1.9f);
    EXPECT_NE(driver.find<ParticleSnow>(), nullptr);
    driver.run(0.2f);
    EXPECT_EQ(driver.find<ParticleSnow>(), nullptr);
}

TEST_F(SceneTest, ANullSceneLeavesTheChangeUnderWay) {
    Scene* next = make<Scene>();
    director().replaceScene(next);
    // The null request must neither cancel nor replace the change already asked for, which the
    // next frame carries out.
    director().replaceScene(nullptr);
    driver.step();
    EXPECT_EQ(director().runningScene(), next);
}
