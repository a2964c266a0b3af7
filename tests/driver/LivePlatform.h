#pragma once

#include "App/Config.h"
#include "tests/driver/JavaSide.h"
#include "tests/driver/TestBackend.h"

/// Surrounds a driven game with a real backend and the real Java side, for tests and tools alike. It points
/// config() at the backend, and puts it back as it was afterwards.
class LivePlatform {
public:
    explicit LivePlatform(Driver& game, const TestBackend& backend = TestBackend::shared());
    ~LivePlatform();

    /// Makes a fresh account with these fields and leaves the game logged in to it, as the login screen
    /// would. It changes no scene: open the one you need, or let the splash restore the session.
    TestBackend::Account signIn(const TestBackend::Fields& fields = {});
    /// The same for a game that has no Java side, which saves a long run two thread switches in every frame.
    static TestBackend::Account signInWithoutJava(const TestBackend& backend,
                                                  const TestBackend::Fields& fields);

    /// Sets fields of the logged-in player's record on the backend, as the player's other device would have
    /// earned them, and reads the record again, as a login would.
    void setRecord(const TestBackend::Fields& fields);

    /// The logged-in player's record on the backend, once the game's writes have arrived.
    JsonView record();

    /// Closes the game and its activity, and launches them again on the same profile.
    void relaunch();
    /// The same after Driver::kill().
    void relaunchAfterKill();

    const TestBackend& backend;
    JavaSide java;

private:
    Driver& driver;
    Config configBefore = config();
};
