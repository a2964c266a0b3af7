/*
 * Tests the engine's real window on an X display, mostly by the colours of its pixels. A test
 * changes the scene, lets the driver step it, and then looks at a screenshot that the engine draws
 * afresh or at what the display itself shows, while xdotool acts from outside on the window. The
 * world is 1920 by 1080 on a window of 960 by 540, so a pixel is two world units wide until a test
 * resizes the window. Other tests read the runtime's own counts of frames, of batches kept and of
 * the share drawn. The last one does without the window and launches the application in a child
 * process.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/platform/Image.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "tests/engine/StageTest.h"

using namespace engine;

namespace {

constexpr Color kBlue{0, 0, 255};
constexpr Color kGreen{0, 255, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kYellow{255, 255, 0};

/// Needs an X display without a window manager, such as xvfb-run gives.
class WindowTest : public StageTest {
protected:
    // The blue box fills the world and is added first, so it lies behind what a test adds. Blue at
    // a point therefore means that nothing covers it.
    WindowTest() : StageTest({.screen = {960, 540}}) {
        EXPECT_TRUE(driver.runtime().openWindow());
        scene().addChild(box({1920, 1080}, kBlue));
    }

    static Node* box(Size size, Color color) {
        auto* node = make<DrawNode>();
        node->setSize(size);
        node->drawRect({0, 0, size.width, size.height}, color);
        return node;
    }

    /// A picture of one colour.
    static Texture* solid(Color color) {
        // The size is of no account, since the sprite stretches its one colour to the size it is
        // given.
        constexpr int kSide = 4;
        Image image(kSide, kSide);
        for (std::size_t i = 0; i < image.pixels.size(); i += Image::kBytesPerPixel) {
            std::ranges::copy(std::initializer_list<std::uint8_t>{color.r, color.g, color.b, 255},
                              image.pixels.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return make<Texture>(std::move(image));
    }

    static Sprite* picture(Color color, Size size, Vec2 position) {
        Sprite* sprite = scene().add(Sprite::create(kTestButton), position);
        sprite->setTexture(solid(color));
        sprite->setSize(size);
        return sprite;
    }

    // The command is chained to the search and acts on the window that it found. The anchors
    // demand the whole title. A failure ends this helper, not the test that called it.
    static void xdotool(const std::string& command) {
        ASSERT_EQ(std::system(("xdotool search --name '^Engine test$' " + command).c_str()), 0);
    }

    // Window events reach the engine through pollInput, so a condition that depends on them would
    // not come true if the loop merely waited. It also draws on each try, for conditions that look
    // at frames.
    bool waitFor(const Driver::Condition& condition) {
        return driver.waitUntil([&] {
            driver.runtime().pollInput();
            driver.runtime().draw();
            return condition();
        });
    }

    /// What the display shows of the window, read from the display.
    Image shown() {
        const std::string path = driver.dataFolder() + "/shown.png";
        EXPECT_EQ(
            std::system(("import -window \"$(xdotool search --name '^Engine test$')\" " + path).c_str()), 0);
        return Image::decode(readFile(path).value()).value();
    }

    /// How many pixels of what the display shows differ from the whole frame drawn afresh.
    int shownAstray() {
        // Read before the capture, so that drawing the whole frame afresh cannot touch up what is
        // being judged.
        const Image onScreen = shown();
        const Image whole = capture();
        EXPECT_EQ(onScreen.width, whole.width);
        EXPECT_EQ(onScreen.height, whole.height);
        // Pictures of two sizes cannot be compared by position, and reading one by the other's
        // measures could run past its end. Counting every pixel as wrong makes sure that the
        // result is not 0.
        if (onScreen.width != whole.width || onScreen.height != whole.height)
            return whole.width * whole.height;
        int differing = 0;
        for (int y = 0; y < whole.height; ++y) {
            for (int x = 0; x < whole.width; ++x)
                differing += pixel(onScreen, x, y) != pixel(whole, x, y);
        }
        return differing;
    }

    /// The whole frame, drawn afresh.
    Image capture() {
        const std::string path = driver.dataFolder() + "/screen.png";
        EXPECT_TRUE(driver.screenshot(path));
        return Image::decode(readFile(path).value()).value();
    }

    /// At a point in world space.
    static Color colourAt(const Image& image, Vec2 point) {
        // World y goes up and image rows go down, hence the turn. On a picture 540 high, {450,
        // 540} is column 225 and row 540 - 1 - 270 = 269. The halving holds for the window's first
        // size alone.
        return pixel(image, static_cast<int>(point.x / 2), image.height - 1 - static_cast<int>(point.y / 2));
    }

    static Color pixel(const Image& image, int x, int y) {
        // at() throws past the end of the picture, but an x beyond the width lands unnoticed in a
        // later row.
        const std::uint8_t* bytes = &image.pixels.at((y * image.width + x) * Image::kBytesPerPixel);
        return {bytes[0], bytes[1], bytes[2]};
    }

    /// How many pixels of a rectangle in world space have the colour.
    static int count(const Image& image, const Rect& area, Color color) {
        int found = 0;
        // The far edges are left out, so areas that touch share no pixel. An area of 200 by 300
        // units at even coordinates gives 100 * 150 pixels.
        for (int y = static_cast<int>(area.minY() / 2); y < area.maxY() / 2; ++y) {
            for (int x = static_cast<int>(area.minX() / 2); x < area.maxX() / 2; ++x) {
                found += pixel(image, x, image.height - 1 - y) == color;
            }
        }
        return found;
    }
};

}  // namespace

TEST_F(WindowTest, DrawsPicturesOutlinedTextAndAClippedList) {
    Button* button = scene().add(Button::create(kTestButton), {400, 200});
    Label* label = scene().add(Label::create("Outlined", kTestFont, 120), {400, 800});
    label->setColor(colors::kRed);
    label->setOutline(colors::kBlack, 6);
    ListView* list = scene().add(ListView::create({200, 300}, ScrollDirection::Vertical), {1400, 500});
    // Five items of 100 make 500 units in a list 300 high, so the list has to cut some off.
    for (int i = 0; i < 5; ++i)
        list->addItem(box({200, 100}, kGreen));
    driver.step();

    const Image image = capture();
    const Vec2 middle = button->position();
    EXPECT_EQ(count(image, {middle.x - 20, middle.y - 20, 40, 40}, kBlue), 0);
    // A bound and not an exact number, since the count hangs on the shapes of the letters.
    EXPECT_GT(count(image, label->boundingBox(), colors::kRed), 1000);
    EXPECT_GT(count(image, label->boundingBox(), colors::kBlack), 1000);
    EXPECT_EQ(count(image, list->boundingBox(), kGreen), 100 * 150);
    // The same count over the whole frame as within the list shows that no item is drawn outside
    // it.
    EXPECT_EQ(count(image, {0, 0, 1920, 1080}, kGreen), 100 * 150);
}

TEST_F(WindowTest, AResizedWindowKeepsProportionsAndTouchesLandRight) {
    xdotool("windowmove 0 0 windowsize --sync 480 670");
    // At 480 wide the picture is 270 high, which leaves bands of (670 - 270) / 2 = 200 rows. Blue
    // thus runs from row 200 to row 469, and the rows tested lie a pixel or two to either side of
    // those edges.
    ASSERT_TRUE(waitFor([&] { return capture().height == 670 && pixel(capture(), 240, 201) == kBlue; }));
    const Image image = capture();
    EXPECT_EQ(pixel(image, 240, 198), colors::kBlack);
    EXPECT_EQ(pixel(image, 240, 468), kBlue);
    EXPECT_EQ(pixel(image, 240, 471), colors::kBlack);

    std::optional<Vec2> touched;
    scene().addTouchListener()->onEnded = [&](const Touch& touch) { touched = touch.location; };
    // The pointer is placed in window pixels from the top left. A pixel is now four units, so x is
    // 120 * 4 = 480, and row 220, 20 below the picture's top, is (270 - 20) * 4 = 1000 in y. The
    // tolerance of 4 is one pixel.
    xdotool("mousemove --window %1 120 220 click 1");
    ASSERT_TRUE(waitFor([&] { return touched.has_value(); }));
    EXPECT_NEAR(touched->x, 480, 4);
    EXPECT_NEAR(touched->y, 1000, 4);
}

TEST_F(WindowTest, MinimisingAndRestoringAreBackgroundAndForeground) {
    // Without a window manager there is nobody to ask for minimising, so the window is unmapped
    // directly.
    xdotool("windowunmap --sync");
    EXPECT_TRUE(waitFor([] { return EmptyApplication::inBackground; }));
    xdotool("windowmap --sync");
    EXPECT_TRUE(waitFor([] { return !EmptyApplication::inBackground; }));
}

TEST_F(WindowTest, DrawsOnlyWhatAPlayerCouldSeeChangeAndWhatTheWindowHasLost) {
    Node* square = scene().add(box({100, 100}, kGreen), {500, 500});
    Runtime& runtime = driver.runtime();
    // Counts across the one draw call. The counter is read after the step, so a frame drawn during
    // the step would not pass for this one.
    const auto drawsNext = [&](const std::function<void()>& change) {
        change();
        driver.step();
        const long before = runtime.framesDrawn();
        runtime.draw();
        return runtime.framesDrawn() > before;
    };
    const auto nudge = [&] { square->setX(square->x() + 0.01f); };

    EXPECT_TRUE(drawsNext([] {}));
    EXPECT_FALSE(drawsNext([] {}));
    // A hundredth of a pixel is not seen, but two add up to more than a sixty-fourth.
    EXPECT_FALSE(drawsNext(nudge));
    // The shift must be measured from what was last drawn. Measured from the last step, each nudge
    // would be too small by itself and slow movement would never show.
    EXPECT_TRUE(drawsNext(nudge));
    EXPECT_FALSE(drawsNext([&] { square->setRotation(0); }));
    EXPECT_TRUE(drawsNext([&] { square->setOpacity(128); }));
    EXPECT_TRUE(drawsNext([&] { square->setVisible(false); }));
    // The square was hidden just before, so where it goes makes no difference to the picture.
    EXPECT_FALSE(drawsNext([&] { square->setY(700); }));

    // Nothing in the scene changes from here on, so a further frame can only come from the
    // window's having gone and returned.
    const long before = runtime.framesDrawn();
    xdotool("windowunmap --sync");
    xdotool("windowmap --sync");
    EXPECT_TRUE(waitFor([&] { return runtime.framesDrawn() > before; }));
}

// While a piece moves, the pictures that stay still are drawn from what was kept of them, the background and
// the board beneath it as well as the badge above it.
TEST_F(WindowTest, AChangeToWhatStaysStillWhileAPieceMovesShowsAtOnce) {
    Sprite* board = picture(kGreen, {400, 400}, {600, 540});
    Sprite* piece = picture(colors::kRed, {50, 50}, {1200, 300});
    Sprite* badge = picture(kYellow, {100, 100}, {1500, 800});
    Runtime& runtime = driver.runtime();
    // Moves the piece in every frame, so that it never counts as still, and then checks how many
    // batches are kept. Three are the background, the board and the badge; while the board is
    // hidden there are two.
    const auto roll = [&](std::size_t still) {
        // Long enough for what has come to rest to be taken into what is kept.
        for (int frame = 0; frame < 20; ++frame) {
            piece->setX(piece->x() + 1);
            driver.step();
            runtime.draw();
        }
        EXPECT_EQ(runtime.stillBatches(), still) << "all but the piece is kept";
    };

    struct Case {
        const char* change;
        /// The pictures that stand still before the change.
        std::size_t still;
        std::function<void()> make;
        std::vector<std::pair<Vec2, Color>> shown;
    };
    // The cases run in this order and build on each other. The board stays at x 900 after the
    // first and white after the second, which is why "shown" expects white there. The badge stays
    // green after the fifth, and as it was added after the piece it must cover it in the last.
    const Case cases[] = {
        {"moved", 3, [&] { board->setX(900); }, {{{450, 540}, kBlue}, {{1050, 540}, kGreen}}},
        {"retextured", 3, [&] { board->setTexture(solid(kWhite)); }, {{{900, 540}, kWhite}}},
        {"hidden", 3, [&] { board->setVisible(false); }, {{{900, 540}, kBlue}}},
        {"shown", 2, [&] { board->setVisible(true); }, {{{900, 540}, kWhite}}},
        {"above the piece", 3, [&] { badge->setTexture(solid(kGreen)); }, {{{1500, 800}, kGreen}}},
        {"over the piece", 3, [&] { piece->setPosition(badge->position()); }, {{badge->position(), kGreen}}},
    };
    for (const Case& change : cases) {
        roll(change.still);
        change.make();
        driver.step();
        const Image image = capture();
        for (const auto& [point, colour] : change.shown) {
            EXPECT_EQ(colourAt(image, point), colour)
                << change.change << " at " << point.x << ", " << point.y;
        }
    }

    // The picture keeps its proportions, between black bands.
    xdotool("windowsize --sync 480 670");
    ASSERT_TRUE(waitFor([&] { return capture().height == 670; }));
    // Now a pixel is four units and the picture starts at row 200. The piece is at column 200 / 4
    // = 50 and row 670 - 1 - 200 - 75 = 394, and the board's middle, {900, 540}, at column 225 and
    // row 335.
    piece->setPosition({200, 300});
    driver.step();
    const Image image = capture();
    EXPECT_EQ(pixel(image, 240, 100), colors::kBlack) << "above the picture, on a window of another shape";
    EXPECT_EQ(pixel(image, 225, 335), kWhite) << "the board, on a window of another shape";
    EXPECT_EQ(pixel(image, 50, 394), colors::kRed) << "the piece, on a window of another shape";
}

// Where the window draws and sends only what has changed, the screen still shows the frame that a whole
// drawing makes, to the pixel: nothing that moves, goes or fades leaves a trail, nothing that overlaps it is
// drawn twice over itself, and neither a piece that comes to rest nor a change to what stood still is missed.
TEST_F(WindowTest, WhatTheScreenShowsWhilePiecesMoveIsTheWholeFrame) {
    scene().add(Sprite::create(kTestPhoto), {960, 540})->setSize({1920, 1080});
    Sprite* board = picture(kGreen, {800, 800}, {960, 540});
    Sprite* resting = picture(kYellow, {60, 60}, {1500, 300});
    Sprite* slider = scene().add(Sprite::create(kTestButton), {700, 400});
    Sprite* crosser = scene().add(Sprite::create(kTestButton), {1300, 700});
    Sprite* fading = scene().add(Sprite::create(kTestButton), {900, 800});
    Sprite* going = scene().add(Sprite::create(kTestButton), {1200, 300});
    Sprite* coming = scene().add(Sprite::create(kTestButton), {500, 700});
    coming->setVisible(false);
    auto* disc = make<DrawNode>();
    // A segment from a point to itself is drawn as a round spot.
    disc->drawSegment({0, 0}, {0, 0}, 40, colors::kRed);
    scene().add(disc, {400, 300});
    Runtime& runtime = driver.runtime();

    constexpr int kFrames = 16;
    // The second round goes on from where the first left the pieces, while fading jumps from 255 -
    // 8 * 15 = 135 back to 255 and going and coming change places again.
    for (int round = 0; round < 2; ++round) {
        double leastDrawn = 1;
        for (int frame = 0; frame < kFrames; ++frame) {
            slider->setX(slider->x() + 7);
            crosser->setPosition(crosser->position() + Vec2{-13, -9});
            fading->setOpacity(static_cast<std::uint8_t>(255 - 8 * frame));
            // Fractions of a unit put the disc's edge between pixels, where a redrawn area that is
            // too tight would leave a trail.
            disc->setPosition(disc->position() + Vec2{3.3f, 5.1f});
            going->setVisible(frame < kFrames / 2);
            coming->setVisible(frame >= kFrames / 2);
            // Moves for three frames and then rests, so within a round it passes from the moving
            // pieces to the still ones.
            if (frame < 3) resting->setY(resting->y() + 11);
            // Changes a still picture in frame 13 of 16, with the pieces still moving over it. The
            // colours alternate because the board starts green, so both rounds bring a real
            // change.
            if (frame == kFrames - 3) board->setTexture(solid(round == 0 ? kWhite : kGreen));
            driver.step();
            runtime.draw();
            // The smallest share is kept, since some frames may rightly be drawn in full. One
            // frame under half is enough to show that partial drawing was at work, without which
            // the comparison below would prove little.
            leastDrawn = std::min(leastDrawn, runtime.drawnShare());
        }
        EXPECT_LT(leastDrawn, 0.5) << "round " << round << " drew every frame whole";
        EXPECT_EQ(shownAstray(), 0) << "round " << round;
    }
}

// With nothing still to keep, such as a backdrop drawn in one batch with a shape that moves over it.
TEST_F(WindowTest, WhatTheScreenShowsWithNothingStillIsTheWholeFrame) {
    auto* disc = make<DrawNode>();
    disc->drawSegment({0, 0}, {0, 0}, 40, colors::kRed);
    scene().add(disc, {400, 300});
    Runtime& runtime = driver.runtime();
    double leastDrawn = 1;
    for (int frame = 0; frame < 8; ++frame) {
        disc->setPosition(disc->position() + Vec2{9, 4});
        driver.step();
        runtime.draw();
        leastDrawn = std::min(leastDrawn, runtime.drawnShare());
    }
    // Makes sure that this really is the case with nothing kept; otherwise the test would repeat
    // the one before it.
    EXPECT_EQ(runtime.stillBatches(), 0U);
    EXPECT_LT(leastDrawn, 0.5) << "every frame drawn whole";
    EXPECT_EQ(shownAstray(), 0);
}

// Stands outside the fixture, which would open a window first. GoogleTest runs suites whose names
// end in DeathTest before the others.
TEST(LaunchDeathTest, WithoutADisplayItSaysSoAndFails) {
    const auto launch = [] {
        // Runs in the child process of EXPECT_EXIT, so the environment of the other tests keeps
        // its variables. SDL_VIDEODRIVER goes too, as it could choose a driver that needs no
        // display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            unsetenv(name);
        EmptyApplication application;
        // Passes on what run returns as the exit status. The expected text is looked for in what
        // the child wrote to standard error.
        std::exit(run(application, {}));
    };
    EXPECT_EXIT(launch(), testing::ExitedWithCode(EXIT_FAILURE), "there is no display");
}
