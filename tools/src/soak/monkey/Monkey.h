#pragma once

#include <string>

#include "tests/driver/DeadEnd.h"
#include "tests/driver/LivePlatform.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tools/src/soak/monkey/Rival.h"

/// Does to a game, at random, whatever a player, the desktop and the network can do to it.
class Monkey {
public:
    Monkey(Driver& game, LivePlatform& platform, std::string rivalId, std::uint32_t seed);

    /// Answers the name of what it did.
    const char* act();
    /// Lifts every finger, closes the desktop's dialogs and mends the network.
    void calmDown();
    /// A drag counts as one, and so does a stroke on the board.
    int touches() const { return touchCount; }

private:
    // --- Fingers ---
    void tapButton();
    void tapPicture();
    void tapAnywhere();
    void tapTwice();
    void tapTwoAtOnce();
    void drag();
    void cancelPress();
    void moveSpareFinger();
    void headForMatch();
    void playStroke();
    void playOn();

    // --- Everything else ---
    void turnWheel();
    void type();
    void pause();
    void waitLong();
    void minimise();
    void answerDialogs();
    void receivePush();
    void breakNetwork();
    void mendNetwork();
    void relaunch();

    engine::Vec2 anyPoint();
    /// On a T that is on screen, mostly one of the topmost screen; any point when there is none.
    template <class T>
    engine::Vec2 pointOn();
    bool isAtTheBoard() const;
    void tap(engine::Vec2 point);
    void wait(float seconds);
    void letScreenSettle();

    Driver& game;
    LivePlatform& platform;
    TestRelay network{game};
    const DeadEnd noBackend{DeadEnd::Refuses};
    Rival rival;
    ScriptedPlayer player;
    soak::Dice dice;
    bool wasOnMenu = false;
    bool spareFingerDown = false;
    engine::Vec2 spareFingerPoint;
    int touchCount = 0;
};
