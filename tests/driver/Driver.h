#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Launch.h"
#include "engine/scene/Director.h"

namespace engine {
class Canvas;
class Label;
class Runtime;
class Sprite;
}  // namespace engine

struct DriverOptions {
    engine::Size screen{1920, 1080};
    std::uint32_t seed = 1;
    /// The virtual wall clock at launch; noon UTC on 15 June 2026.
    std::time_t startTime = 1781524800;
    /// Where the settings are kept. When empty, a folder that goes with the driver.
    std::string dataFolder;
    /// When empty, the game's own resources.
    std::string assetFolder;
    /// Each frame first waits for the requests under way, so that virtual time never outruns a real server.
    bool waitForHttp = true;
    /// Keeps log() and sounds(). A long soak switches this off.
    bool record = true;
    /// Also fills a canvas after each frame that the director calls unchanged, and notes in staleFrames()
    /// where it differs from the last: a change that no node reported, which a player would not see.
    bool checkFrames = false;
};

/// Runs an application with no window, on a virtual clock of 60 frames a second and a seeded random source,
/// and acts on it as a player would. One at a time. With BRIMSTALL_VERBOSE set, the log is also printed.
///
/// A node pointer that it hands out is valid only as long as the game keeps that node.
class Driver {
public:
    using Condition = std::function<bool()>;
    using ApplicationFactory = std::function<std::unique_ptr<engine::Application>()>;

    Driver(ApplicationFactory factory, DriverOptions options);
    virtual ~Driver();

    /// Ends the application and launches it again on the same settings file. Every service starts afresh.
    void restart();
    /// The same as a player's kill: nothing that the last frame left unsaved is saved, no request that has
    /// not gone out goes, and the game has no say.
    void kill();
    /// From now on nothing is saved: kill() in a later frame is then a kill inside the frame before it,
    /// after its work and before its save, when what it sent and took from others has gone.
    void dieBeforeSaving();
    /// Makes the scene the running one.
    void open(engine::Scene* scene);

    // --- Time ---

    void step(int frames = 1);
    void run(float seconds);
    /// Steps until the condition holds; false when `seconds` of game time pass first.
    [[nodiscard]] bool runUntil(const Condition& condition, float seconds = 60);
    /// The same with a real millisecond between frames, for what another thread or process must do.
    [[nodiscard]] bool waitUntil(const Condition& condition, float seconds = 60);
    /// Runs at the start of every frame, also after a restart, until `owner` ends.
    void everyFrame(const engine::Lifetime& owner, std::function<void()> hook);
    long frameCount() const { return frames; }
    /// Hears after each frame how much real time the game spent on it and on the input before it.
    std::function<void(std::chrono::nanoseconds)> onFrameDone;

    void enterBackground();
    void enterForeground();

    // --- Input, in world space. Each of these also steps at least one frame. ---

    void touchDown(engine::Vec2 point, int id = 0);
    void touchMove(engine::Vec2 point, int id = 0);
    void touchUp(engine::Vec2 point, int id = 0);
    void touchCancel(int id = 0);
    void tap(engine::Vec2 point);
    /// Touches the middle of the node; whatever lies on top gets the touch. False, and no touch, for null.
    bool tap(const engine::Node* node);
    bool tapText(std::string_view text);
    bool tapPicture(std::string_view file);
    void drag(engine::Vec2 from, engine::Vec2 to, int moves = 10);
    void wheel(engine::Vec2 point, float notches);
    void type(std::string_view text);
    void press(engine::Key key);

    // --- What is on screen ---

    /// Every T in the running scene and the overlay, hidden ones included, in drawing order.
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> found;
        for (engine::Node* node : nodes()) {
            if (T* match = dynamic_cast<T*>(node)) found.push_back(match);
        }
        return found;
    }
    /// The topmost T, hidden or not; null when there is none.
    template <class T>
    T* find() const {
        const std::vector<T*> found = findAll<T>();
        return found.empty() ? nullptr : found.back();
    }
    /// Whether the node is visible, not transparent, not scaled to nothing and not wholly off screen or
    /// clipped.
    static bool isOnScreen(const engine::Node& node);
    /// The topmost label on screen with exactly this text, or null.
    engine::Label* findText(std::string_view text) const;
    /// The topmost sprite on screen that shows this file, a button's picture included, or null.
    engine::Sprite* findPicture(std::string_view file) const;
    bool shows(std::string_view text) const { return findText(text) != nullptr; }
    /// The texts on screen, in drawing order.
    std::vector<std::string> texts() const;

    /// "title: text" of the message box that is showing, or empty.
    std::string message() const;
    /// Presses the message box's button, and answers what message() was.
    std::string dismissMessage();

    /// The files of the effects played so far. A test may clear it.
    std::vector<std::string>& sounds() { return playedSounds; }
    std::vector<std::string>& log() { return logLines; }
    bool logged(std::string_view part) const;
    /// The resources that were asked for and are missing or corrupt.
    std::vector<std::string> missingResources() const;
    /// The first frames that checkFrames found stale, each with the pictures of the first batch that differs.
    const std::vector<std::string>& staleFrames() const { return stale; }

    /// Saves the screen as a PNG. The first call opens a window, so it needs a display.
    bool screenshot(const std::string& path);

    engine::Runtime& runtime() { return *engineRuntime; }
    const std::string& dataFolder() const { return options.dataFolder; }

private:
    struct Hook {
        engine::Lifetime::Watch owner;
        std::function<void()> call;
    };

    void launch();
    void runGameCode(const std::function<void()>& code);
    void touch(engine::TouchPhase phase, int id, engine::Vec2 point);
    void checkFrame();
    std::vector<engine::Node*> nodes() const;

    ApplicationFactory factory;
    DriverOptions options;
    bool ownsDataFolder = false;
    std::unique_ptr<engine::Application> application;
    std::unique_ptr<engine::Runtime> engineRuntime;
    std::vector<Hook> hooks;
    std::vector<std::string> playedSounds;
    std::vector<std::string> logLines;
    long frames = 0;
    std::chrono::nanoseconds timeInFrame{};
    std::unique_ptr<engine::Canvas> frame;
    std::unique_ptr<engine::Canvas> lastFrame;
    std::optional<std::uint64_t> lastRevision;
    std::vector<std::string> stale;
};
