#pragma once

#include <gmock/gmock.h>

#include "engine/platform/Files.h"
#include "engine/ui/MessageBox.h"
#include "tests/driver/Driver.h"

inline constexpr const char* kTestFont = "WALIBI-HOLLAND.TTF";
inline constexpr const char* kTestButton = "btn_keepplaying.png";

/// An application that shows an empty scene, and borrows a few of the game's resources.
class EmptyApplication : public engine::Application {
public:
    engine::SurfaceAttributes surfaceAttributes() const override { return {.title = "Engine test"}; }

    bool onLaunch() override {
        engine::files().setSearchPaths({"fonts", "res", "res/GamePlay", "res/MasterScene"});
        engine::MessageBox::setStyle({"resetPass_popup.png", kTestButton, kTestFont});
        engine::director().replaceScene(engine::make<engine::Scene>());
        return true;
    }

    void onEnterBackground() override { inBackground = true; }
    void onEnterForeground() override { inBackground = false; }

    static inline bool inBackground = false;
};

class StageTest : public testing::Test {
protected:
    explicit StageTest(DriverOptions options = {})
        : driver([] { return std::make_unique<EmptyApplication>(); }, std::move(options)) {}

    static engine::Scene& scene() { return *engine::director().runningScene(); }
    static engine::Node* addNode() { return scene().add(engine::make<engine::Node>(), {}); }

    Driver driver;
};
