#pragma once

#include <optional>
#include <span>
#include <vector>

#include "carrom/rules/Player.h"

/// What follows from a turn.
struct Verdict {
    enum class Outcome { KeepTurn, PassTurn, MoverWins, OtherWins };

    Outcome outcome = Outcome::PassTurn;
    std::vector<Piece> returned;      // taken from the mover, to be put back on the board in this order
    Foul announcedFoul = Foul::None;  // None also for a foul that gives way to the queen-first reminder
    bool queenToCover = false;

    /// The side that wins the game by this turn, which `moverSide` played; nothing while the game goes on.
    std::optional<int> winningSide(int moverSide) const;
};

/// The rules of carrom, as functions of the two sides' records.
class Rules {
public:
    // While the pieces roll.
    static void checkForFirstContactRule(Player& mover, Piece touched);
    static void strikerPotted(Player& mover);
    static void selectDiskForPlayer(Player& mover, Player& other, Piece potted);
    // Assigns the colours if that is still to do, and credits the disc to the side it belongs to.
    static void diskPotted(Player& mover, Player& other, Piece potted);

    // Once they rest, in this order. The first answers whether the stroke covered the queen.
    static bool correctDiskArePotted(Player& mover, std::span<const Piece> potted);
    static void checkForFinalDisks(Player& mover, const Player& other, std::span<const Piece> potted);

    // At the end of the turn, played or timed out. Takes the forfeited discs from the mover's record.
    static Verdict judgeTurn(Player& mover, const Player& other);

    // The mover has one disc left, and may not pot it while the queen is on the board.
    static bool mustPotQueenFirst(const Player& mover, const Player& other);
    // How many discs of the last stroke were the mover's own or the queen.
    static int comboCount(const Player& mover);
};
