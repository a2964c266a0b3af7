#pragma once

#include <string>
#include <string_view>

#include "carrom/rules/Rules.h"
#include "carrom/rules/Turns.h"

namespace engine {
class Node;
}

/// The texts and chimes that tell the player what has happened in the match.
class Commentary {
public:
    struct Wording {
        /// Whether the opponent's combos, sunk strikers and duty to pot the queen are told too.
        bool coversOpponent = true;
        std::string_view queenCovered = "Queen Covered!";
        std::string_view nothingOwnPotted;
        std::string_view localWin = "Player One(Lower) is Winner";
        std::string_view localLoss = "Player Two (Upper) is Winner";
        bool powderBanner = true;
    };

    /// A `solo` game has no sides to speak of, so it gets no texts.
    Commentary(engine::Node& board, const Turns& turns, bool solo, const Wording& wording);

    /// Tells the player's colour, if it is not the one that was last told.
    void announceColour();
    void queenPottedByThePlayer();
    void announceCombo();
    /// Before the turn passes.
    void announceVerdict(const Verdict& verdict);
    void remindOfQueen();
    void announceWinner(bool localPlayerWon);
    void announcePowder();

    void showNotificationWithMsg(std::string_view text);

private:
    void showAnimationDiskPotted(std::string_view text);
    std::string_view messageFor(Foul foul) const;
    bool coversMover() const { return turns.isLocalPlayerTurn() || wording.coversOpponent; }

    engine::Node& board;
    engine::Node* messages;
    const Turns& turns;
    bool solo;
    Wording wording;
    DiskType announcedColour = DiskType::None;
};
