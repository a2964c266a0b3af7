/*
 * Judges a stroke by changing the two sides' records in stages. While the pieces roll, contacts
 * and pots are noted in them; at rest, correctDiskArePotted() settles the queen and
 * checkForFinalDisks() the fouls that decide the game; judgeTurn() then turns the foul code into a
 * Verdict. The stages speak to each other through the mover's fouls, queen flags and potted lists.
 * Nothing here clears `fouls` or `pottedThisTurn`, so they must be fresh when a stroke begins.
 */
#include "carrom/rules/Rules.h"

#include <algorithm>

#include "carrom/rules/Turns.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

bool countsFor(const Player& player, Piece piece) {
    return piece.type == player.colour || piece.isQueen();
}

// Not meant for a side whose queen is pending: she would count as one of its colour.
bool hasPottedAll(const Player& player) {
    // A covered queen is an entry of the list herself, so that side needs 10 entries and a side
    // without her 9.
    return std::ssize(player.pottedInMatch) >= kDisksPerColour + (player.queenCovered ? 1 : 0);
}

// The other side's pending queen needs no test, because judgeTurn() takes a pending queen back
// whenever the turn passes.
bool queenIsOpen(const Player& mover, const Player& other) {
    return !mover.queenCovered && !mover.queenPending && !other.queenCovered;
}

bool strokeIsVoid(const Player& mover) {
    return mover.fouls.strokeVoid;
}

// Takes the queen, or else the earliest credited disc that is not the queen. A side that has none
// to give loses nothing.
void forfeitFirst(Player& mover, bool queen, Verdict& verdict) {
    const auto piece = std::ranges::find(mover.pottedInMatch, queen, &Piece::isQueen);
    if (piece == mover.pottedInMatch.end()) return;
    verdict.returned.push_back(*piece);
    mover.pottedInMatch.erase(piece);
}

void forfeitPendingQueen(Player& mover, Verdict& verdict) {
    if (!mover.queenPending) return;
    mover.queenPending = false;
    forfeitFirst(mover, true, verdict);
}

Verdict judgeFairTurn(Player& mover) {
    // The pending test guards the count: eight own discs and an uncovered queen make 9 entries and
    // would pass for a win.
    if (!mover.queenPending && hasPottedAll(mover)) return {.outcome = Verdict::Outcome::MoverWins};
    if (!mover.pottedThisTurn.empty()) {
        return {.outcome = Verdict::Outcome::KeepTurn, .queenToCover = mover.queenPending};
    }
    // Only a time-out gets here with the queen pending. The cover was due with the stroke that the time ran
    // out on; left pending, she would be covered by any own disc of a later turn. So she goes back, and the
    // player hears why, as after a stroke that leaves her uncovered.
    Verdict verdict;
    if (mover.queenPending) verdict.announcedFoul = Foul::QueenNotCovered;
    forfeitPendingQueen(mover, verdict);
    return verdict;
}

Verdict judgeFoul(Player& mover, const Player& other) {
    Verdict verdict;
    // Asked before anything is forfeited, since forfeits change the answer. With 8 own discs and
    // the queen open, a potted striker announces no foul; after the forfeit 7 discs would be left
    // and the foul would be announced.
    if (!Rules::mustPotQueenFirst(mover, other)) verdict.announcedFoul = mover.fouls.code;
    forfeitPendingQueen(mover, verdict);

    switch (mover.fouls.code) {
        case Foul::StrikerPotted: forfeitFirst(mover, false, verdict); break;
        case Foul::WrongFirstContact:
            // The pending queen has already gone back, so the count holds only own discs and a
            // covered queen.
            if (hasPottedAll(mover)) {
                log(mover.queenCovered ? "winner with queen" : "winner without queen");
                verdict.outcome = Verdict::Outcome::OtherWins;
            }
            break;
        case Foul::LastPieceBeforeQueen:
        case Foul::OpponentsLastPiece: verdict.outcome = Verdict::Outcome::OtherWins; break;
        default: break;
    }
    return verdict;
}

}  // namespace

void Rules::checkForFirstContactRule(Player& mover, Piece touched) {
    log("player selected disk is %i", static_cast<int>(mover.colour));
    log("touched disk is %i", static_cast<int>(touched.type));
    if (mover.hasColour() && !countsFor(mover, touched)) {
        log("its foul of first touch");
        mover.fouls = {.code = Foul::WrongFirstContact, .strokeVoid = true};
    }
}

// Replaces a foul of first contact noted earlier in the stroke, so the forfeit of a disc applies.
void Rules::strikerPotted(Player& mover) {
    mover.fouls = {.code = Foul::StrikerPotted, .strokeVoid = true};
}

void Rules::selectDiskForPlayer(Player& mover, Player& other, Piece potted) {
    if (potted.isQueen()) return;
    mover.colour = potted.type;
    other.colour = potted.type == DiskType::White ? DiskType::Black : DiskType::White;
}

void Rules::diskPotted(Player& mover, Player& other, Piece potted) {
    // The colours come first, so that the disc that decides them is credited to the mover. A queen
    // potted before that leaves both sides without a colour, yet still goes to the mover.
    if (!mover.hasColour()) selectDiskForPlayer(mover, other, potted);
    (countsFor(mover, potted) ? mover : other).pottedInMatch.push_back(potted);
    mover.pottedThisTurn.push_back(potted);
}

bool Rules::correctDiskArePotted(Player& mover, std::span<const Piece> potted) {
    if (potted.empty()) {
        if (!strokeIsVoid(mover) && mover.queenPending) mover.fouls.code = Foul::QueenNotCovered;
        return false;
    }

    const bool own = std::ranges::count(potted, mover.colour, &Piece::type) > 0;
    const bool queen = std::ranges::any_of(potted, &Piece::isQueen);
    bool covered = false;
    if (!strokeIsVoid(mover)) {
        if (!own && !queen) {
            mover.fouls.code = Foul::NothingOwnPotted;
        } else if (mover.queenPending || (own && queen)) {
            // Either an own disc covers a queen from an earlier stroke, or both fell in this one.
            mover.queenCovered = true;
            mover.queenPending = false;
            covered = true;
        }
    }

    if (queen && !mover.queenCovered) {
        // This also holds for a void stroke that pots the queen with an own disc: marking her
        // pending is what makes judgeFoul() send her back.
        mover.queenPending = true;
        if (!mover.hasColour() && !mover.fouls.isFoul()) mover.fouls.code = Foul::QueenBeforeColour;
    }
    return covered;
}

void Rules::checkForFinalDisks(Player& mover, const Player& other, std::span<const Piece> potted) {
    // Reads the queen flags that correctDiskArePotted() has just set, so a last disc that covers
    // her is no foul. A potted striker is left out because its forfeit returns a disc.
    if (mover.fouls.code != Foul::StrikerPotted && queenIsOpen(mover, other) && hasPottedAll(mover)) {
        mover.fouls.code = Foul::LastPieceBeforeQueen;
    }
    const bool pottedOthers = std::ranges::any_of(potted, [&](Piece p) { return !countsFor(mover, p); });
    // Overrides any earlier code, a potted striker included, but leaves `strokeVoid` as it was.
    if (pottedOthers && hasPottedAll(other)) mover.fouls.code = Foul::OpponentsLastPiece;
}

std::optional<int> Verdict::winningSide(int moverSide) const {
    switch (outcome) {
        case Outcome::MoverWins: return moverSide;
        case Outcome::OtherWins: return Turns::otherSide(moverSide);
        case Outcome::KeepTurn:
        case Outcome::PassTurn: return std::nullopt;
    }
    return std::nullopt;
}

// Call it once for a turn: after a potted striker, a second call would forfeit another disc.
Verdict Rules::judgeTurn(Player& mover, const Player& other) {
    log("if is foul : %i", mover.fouls.isFoul());
    log("foul type is : %i", static_cast<int>(mover.fouls.code));
    return mover.fouls.isFoul() ? judgeFoul(mover, other) : judgeFairTurn(mover);
}

bool Rules::mustPotQueenFirst(const Player& mover, const Player& other) {
    // An open queen is not in the mover's list, so its 8 entries are all own discs.
    return queenIsOpen(mover, other) && std::ssize(mover.pottedInMatch) == kDisksPerColour - 1;
}

int Rules::comboCount(const Player& mover) {
    return static_cast<int>(
        std::ranges::count_if(mover.pottedThisTurn, [&](Piece piece) { return countsFor(mover, piece); }));
}
