#pragma once

#include <array>
#include <optional>
#include <vector>

#include "Match/Board/BoardLayer.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/PhysicsWorld.h"

/// Judges a match by the rules of carrom from what happens on the table, apart from the game's own judgement:
/// the foul of each stroke, the colours, the queen, who moves next and who wins. It fails the case wherever
/// the board disagrees.
class Referee {
public:
    explicit Referee(engine::PhysicsWorld& world);

    /// In every frame of the match.
    void watch(const BoardLayer& board);
    /// Once the match is over: the winner must be the one that the rules gave.
    void checkTheEnd() const;

private:
    struct Side {
        DiskType colour = DiskType::None;
        /// Its own discs, and the queen once it has potted her, in the order of the pots.
        std::vector<Piece> credited;
        bool queenPending = false;
        bool queenCovered = false;

        bool hasPottedAll() const;
    };

    void onContact(const engine::PhysicsBody& a, const engine::PhysicsBody& b);
    void onPot(Piece piece);
    Foul judgeStroke();
    void judgeTurn(Foul foul);
    void forfeitFirst(bool queen);
    bool isOnBoard(int id) const;

    void checkJudgement(const BoardLayer& board, Foul foul) const;
    void checkSetUp(const BoardLayer& board) const;

    Side& side(int number) { return sides[number - 1]; }
    const Side& side(int number) const { return sides[number - 1]; }
    Side& mover() { return side(moverSide); }
    Side& other() { return side(Turns::otherSide(moverSide)); }

    engine::Lifetime watching;
    /// Null until the first frame of the match.
    const BoardLayer* watched = nullptr;
    std::array<Side, 2> sides;
    int moverSide = 0;
    std::optional<int> winner;
    int localSide = 0;
    int turn = -1;
    BoardLayer::Phase phase = BoardLayer::Phase::NotBuilt;

    // The stroke that is being played.
    DiskType colourAtStroke = DiskType::None;
    std::optional<Piece> firstTouch;
    std::vector<Piece> pots;
    bool strikerPotted = false;
};
