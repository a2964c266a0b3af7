/*
 * Provides the fixture on which the engine tests build: a driver that runs a minimal application
 * on the test pictures and font. The application prepares the message boxes and opens an empty
 * scene at launch, so a test can add nodes at once.
 */
#pragma once

#include <gmock/gmock.h>

#include "engine/platform/Files.h"
#include "engine/ui/MessageBox.h"
#include "tests/driver/Driver.h"

// The fixtures of tests/engine/fixtures/, with a font.
inline constexpr const char* kTestFont = "Sans";
inline constexpr const char* kTestButton = "button.png";
inline constexpr const char* kTestPopup = "popup.png";
inline constexpr const char* kTestPhoto = "backdrop.jpg";

/// An application that shows an empty scene.
class EmptyApplication : public engine::Application {
public:
    engine::SurfaceAttributes surfaceAttributes() const override { return {.title = "Engine test"}; }

    bool onLaunch() override {
        // The style uses fixture pictures, so a test can show a message without any setup of its
        // own.
        engine::MessageBox::setStyle({kTestPopup, kTestButton, kTestFont});
        engine::director().replaceScene(engine::make<engine::Scene>());
        return true;
    }

    void onEnterBackground() override { inBackground = true; }
    void onEnterForeground() override { inBackground = false; }

    // Static because the driver makes the application through a factory and the tests hold no
    // pointer to it. The value is shared by all instances in the process.
    static inline bool inBackground = false;
};

class StageTest : public testing::Test {
protected:
    explicit StageTest(DriverOptions options = {})
        : driver([] { return std::make_unique<EmptyApplication>(); }, withFixtures(std::move(options))) {}

    // Looks up the running scene on every call, so after a scene change has taken effect it gives
    // the new one. A reference kept from before the change must not be used any more.
    static engine::Scene& scene() { return *engine::director().runningScene(); }
    static engine::Node* addNode() { return scene().add(engine::make<engine::Node>(), {}); }

    Driver driver;

private:
    // Replaces whatever asset folder the caller chose and leaves the other options alone.
    static DriverOptions withFixtures(DriverOptions options) {
        options.assetFolder = ENGINE_FIXTURE_DIR;
        return options;
    }
};
