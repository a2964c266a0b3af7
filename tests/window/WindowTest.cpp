#include <cstdlib>

#include "engine/platform/Image.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/DrawNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "tests/engine/StageTest.h"

using namespace engine;

namespace {

constexpr Color kBlue{0, 0, 255};
constexpr Color kGreen{0, 255, 0};

/// Needs an X display without a window manager, such as xvfb-run gives.
class WindowTest : public StageTest {
protected:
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

    static void xdotool(const std::string& command) {
        ASSERT_EQ(std::system(("xdotool search --name '^Engine test$' " + command).c_str()), 0);
    }

    bool waitFor(const Driver::Condition& condition) {
        return driver.waitUntil([&] {
            driver.runtime().pollInput();
            driver.runtime().draw();
            return condition();
        });
    }

    Image capture() {
        const std::string path = driver.dataFolder() + "/screen.png";
        EXPECT_TRUE(driver.screenshot(path));
        return Image::decode(readFile(path).value()).value();
    }

    static Color pixel(const Image& image, int x, int y) {
        const std::uint8_t* bytes = &image.pixels.at((y * image.width + x) * Image::kBytesPerPixel);
        return {bytes[0], bytes[1], bytes[2]};
    }

    /// How many pixels of a rectangle in world space have the colour.
    static int count(const Image& image, const Rect& area, Color color) {
        int found = 0;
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
    for (int i = 0; i < 5; ++i)
        list->addItem(box({200, 100}, kGreen));
    driver.step();

    const Image image = capture();
    const Vec2 middle = button->position();
    EXPECT_EQ(count(image, {middle.x - 20, middle.y - 20, 40, 40}, kBlue), 0);
    EXPECT_GT(count(image, label->boundingBox(), colors::kRed), 1000);
    EXPECT_GT(count(image, label->boundingBox(), colors::kBlack), 1000);
    EXPECT_EQ(count(image, list->boundingBox(), kGreen), 100 * 150);
    EXPECT_EQ(count(image, {0, 0, 1920, 1080}, kGreen), 100 * 150);
}

TEST_F(WindowTest, AResizedWindowKeepsProportionsAndTouchesLandRight) {
    xdotool("windowmove 0 0 windowsize --sync 480 670");
    ASSERT_TRUE(waitFor([&] { return capture().height == 670 && pixel(capture(), 240, 201) == kBlue; }));
    const Image image = capture();
    EXPECT_EQ(pixel(image, 240, 198), colors::kBlack);
    EXPECT_EQ(pixel(image, 240, 468), kBlue);
    EXPECT_EQ(pixel(image, 240, 471), colors::kBlack);

    std::optional<Vec2> touched;
    scene().addTouchListener()->onEnded = [&](const Touch& touch) { touched = touch.location; };
    xdotool("mousemove --window %1 120 220 click 1");
    ASSERT_TRUE(waitFor([&] { return touched.has_value(); }));
    EXPECT_NEAR(touched->x, 480, 4);
    EXPECT_NEAR(touched->y, 1000, 4);
}

TEST_F(WindowTest, MinimisingAndRestoringAreBackgroundAndForeground) {
    xdotool("windowunmap --sync");
    EXPECT_TRUE(waitFor([] { return EmptyApplication::inBackground; }));
    xdotool("windowmap --sync");
    EXPECT_TRUE(waitFor([] { return !EmptyApplication::inBackground; }));
}

TEST_F(WindowTest, DrawsOnlyWhatAPlayerCouldSeeChangeAndWhatTheWindowHasLost) {
    Node* square = scene().add(box({100, 100}, kGreen), {500, 500});
    Runtime& runtime = driver.runtime();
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
    EXPECT_TRUE(drawsNext(nudge));
    EXPECT_FALSE(drawsNext([&] { square->setRotation(0); }));
    EXPECT_TRUE(drawsNext([&] { square->setOpacity(128); }));
    EXPECT_TRUE(drawsNext([&] { square->setVisible(false); }));
    EXPECT_FALSE(drawsNext([&] { square->setY(700); }));

    const long before = runtime.framesDrawn();
    xdotool("windowunmap --sync");
    xdotool("windowmap --sync");
    EXPECT_TRUE(waitFor([&] { return runtime.framesDrawn() > before; }));
}

TEST(LaunchDeathTest, WithoutADisplayItSaysSoAndFails) {
    const auto launch = [] {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            unsetenv(name);
        EmptyApplication application;
        std::exit(run(application, {}));
    };
    EXPECT_EXIT(launch(), testing::ExitedWithCode(EXIT_FAILURE), "there is no display");
}
