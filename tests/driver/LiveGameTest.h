#pragma once

#include "tests/driver/GameTest.h"
#include "tests/driver/LivePlatform.h"

/// A GameTest that also has `backend`, `java`, signIn(), record() and relaunch().
class LiveGameTest : public GameTest, public LivePlatform {
protected:
    explicit LiveGameTest(const TestBackend& backend = TestBackend::shared()) : LivePlatform(game, backend) {}
};
