#pragma once

#include <numbers>
#include <random>
#include <tuple>
#include <utility>

#include "tests/game/match/MatchTest.h"

/// Stands in for a board whose opponent plays on another device.
class RemoteBoard : public BoardLayer {
public:
    RemoteBoard(GamePlay& match, int localSide) : BoardLayer(match) {
        creatUI({.localSide = localSide, .mirrorsOpponent = true});
    }

    using BoardLayer::imposeResult;
    using BoardLayer::playShotsWithImpulse;
    using BoardLayer::turnResult;

    void beforeStroke(const Stroke& stroke) override { played = stroke; }
    void onTurnPlayed() override {}
    void adjustVelocityIfNeeded(float& vx, float& vy) override {
        if (!isLocalPlayerTurn()) std::tie(vx, vy) = std::pair(-vx, -vy);
    }

    Stroke played;
};

/// The two devices of an online match, each opened in turn.
class ReplayTest : public MatchTest {
protected:
    RemoteBoard& open(int localSide) {
        matchsetup::openBotMatch(game).removeFromParent();
        auto* match = game.find<GamePlay>();
        return *match->add(engine::make<RemoteBoard>(*match, localSide), {});
    }
    void awaitRest(const BoardLayer& device) {
        ASSERT_TRUE(game.runUntil([&] { return device.phase() == Phase::BetweenTurns; }));
    }
    /// Places the striker, aims and pulls as `random` draws them, in that order, with the mover's own
    /// fingers, and waits for the pieces to rest.
    void strikeAtRandom(RemoteBoard& mover, std::mt19937& random) {
        const BoardGeometry geometry = mover.geometry();
        mover.placeStriker(
            {std::uniform_real_distribution(300.0f, 780.0f)(random), geometry.baselineY(Seat::Lower)});
        mover.setAimAngle(-std::uniform_real_distribution(0.2f, std::numbers::pi_v<float> - 0.2f)(random));
        mover.turnAim(0);
        mover.strike(std::uniform_real_distribution(0.05f, 0.9f)(random));
        awaitRest(mover);
    }
};
