// The rules as a player would state them, written apart from the game's Rules so that one cannot hide a
// mistake of the other.
#include "tools/src/soak/Referee.h"

#include <algorithm>

#include "App/GameData.h"
#include "engine/core/Strings.h"
#include "tools/src/soak/Soak.h"

using namespace engine;
using soak::require;

namespace {

using Phase = BoardLayer::Phase;

// The queen belongs to whichever side is asked about, so onPot credits her to the mover and she
// never counts as the opponent's disc.
bool belongsTo(DiskType colour, Piece piece) {
    return piece.isQueen() || piece.type == colour;
}

std::vector<int> idsOf(const std::vector<Piece>& pieces) {
    std::vector<int> ids(pieces.size());
    std::ranges::transform(pieces, ids.begin(), &Piece::id);
    return ids;
}

std::string nameOf(Foul foul) {
    return format("%i", static_cast<int>(foul));
}

}  // namespace

// Where a colour has 9 discs, this takes 9 credited pieces, or 10 with the queen covered. A
// pending queen is credited too but does not raise the bar, so 8 discs and she would pass;
// judgeStroke and judgeTurn rule that out for the mover.
bool Referee::Side::hasPottedAll() const {
    return std::ssize(credited) >= kDisksPerColour + (queenCovered ? 1 : 0);
}

Referee::Referee(PhysicsWorld& world) {
    // The callback holds this, so the Referee must stay where it is while the world can call it.
    world.watchContacts(watching, [this](const PhysicsBody& a, const PhysicsBody& b) { onContact(a, b); });
}

void Referee::watch(const BoardLayer& board) {
    if (!watched) {
        watched = &board;
        // Until here moverSide is 0, for which side() would index sides[-1]. It must be set before
        // mover() is first called, and onContact returns early while watched is null.
        moverSide = board.turnOrder().currentSide;  // the toss
        localSide = board.turnOrder().localSide;
    }
    if (board.turnNumber() != turn) {
        turn = board.turnNumber();
        // Compares the board with what judgeTurn left at the end of the turn before.
        checkSetUp(board);
        // Kept apart because onPot can give the mover a colour during the stroke. A side without
        // one may touch black first and then pot white with no wrong first contact.
        colourAtStroke = mover().colour;
        firstTouch.reset();
        pots.clear();
        strikerPotted = false;
    }
    if (board.phase() == Phase::BetweenTurns && phase != Phase::BetweenTurns) {
        // A turn that timed out has no stroke to judge.
        const Foul foul = phase == Phase::Rolling ? judgeStroke() : Foul::None;
        checkJudgement(board, foul);
        // Needs the claim on the queen as judgeStroke has just left it, so it comes second. Its
        // own results wait for checkSetUp in the next turn, or for checkTheEnd.
        judgeTurn(foul);
    }
    // Stored last: the test above needs the phase of the frame before to see the turn end exactly
    // once.
    phase = board.phase();
}

// --- While the pieces roll ---

// At the moment of the contact, for a stroke may touch or pot in its very first frame.
void Referee::onContact(const PhysicsBody& a, const PhysicsBody& b) {
    if (!watched || watched->phase() != Phase::Rolling) return;
    const Collider first = TablePhysics::colliderOf(a);
    const Collider second = TablePhysics::colliderOf(b);
    if (first.isPocket() || second.isPocket()) {
        const Collider piece = first.isPocket() ? second : first;
        if (piece.isStriker()) strikerPotted = true;
        if (piece.isDisk()) onPot(piece.disk);
    } else if ((first.isStriker() || second.isStriker()) && !firstTouch) {
        const Collider touched = first.isStriker() ? second : first;
        // A cushion leaves firstTouch empty, so a disc reached off the cushion still counts as the
        // first.
        if (touched.isDisk()) firstTouch = touched.disk;
    }
}

// The first disc of a colour that a side pots gives it that colour.
void Referee::onPot(Piece piece) {
    // A second contact of the same disc with a pocket changes nothing.
    if (!isOnBoard(piece.id) || std::ranges::count(pots, piece) > 0) return;
    pots.push_back(piece);
    if (mover().colour == DiskType::None && !piece.isQueen()) {
        mover().colour = piece.type;
        other().colour = piece.type == DiskType::White ? DiskType::Black : DiskType::White;
    }
    (belongsTo(mover().colour, piece) ? mover() : other()).credited.push_back(piece);
}

// A piece is on the board when neither side is credited with it, so forfeitFirst puts one back
// just by erasing it.
bool Referee::isOnBoard(int id) const {
    return std::ranges::none_of(
        sides, [&](const Side& s) { return std::ranges::count(s.credited, id, &Piece::id); });
}

// --- Once they rest ---

Foul Referee::judgeStroke() {
    Side& m = mover();
    const Side& o = other();
    // Later findings overwrite earlier ones: a potted striker outranks a wrong first contact, and
    // the opponent's last piece outranks every other foul.
    Foul foul = Foul::None;
    if (firstTouch && colourAtStroke != DiskType::None && !belongsTo(colourAtStroke, *firstTouch)) {
        foul = Foul::WrongFirstContact;
    }
    if (strikerPotted) foul = Foul::StrikerPotted;
    // Either of those voids what the stroke pots.
    const bool voided = foul != Foul::None;

    // By now onPot has given out the colour, so the disc that decides it counts as an own one.
    const bool own = std::ranges::any_of(pots, [&](Piece p) { return p.type == m.colour; });
    const bool queen = std::ranges::any_of(pots, &Piece::isQueen);
    if (pots.empty()) {
        if (!voided && m.queenPending) foul = Foul::QueenNotCovered;
    } else {
        if (!voided && !own && !queen) foul = Foul::NothingOwnPotted;
        // The queen is covered by an own disc in her stroke, or in the next.
        if (!voided && (own || queen) && (m.queenPending || (own && queen))) {
            m.queenCovered = true;
            m.queenPending = false;
        }
        if (queen && !m.queenCovered) {
            // Set even in a voided stroke, because judgeTurn takes the queen back by this flag.
            // Without a foul it leaves the mover one more stroke to cover her.
            m.queenPending = true;
            if (m.colour == DiskType::None && foul == Foul::None) foul = Foul::QueenBeforeColour;
        }
    }

    // Nobody may pot their last disc while the queen is open, nor the opponent's.
    if (foul != Foul::StrikerPotted && !m.queenCovered && !o.queenCovered && !m.queenPending &&
        m.hasPottedAll()) {
        foul = Foul::LastPieceBeforeQueen;
    }
    const bool pottedOthers = std::ranges::any_of(pots, [&](Piece p) { return !belongsTo(m.colour, p); });
    if (pottedOthers && o.hasPottedAll()) foul = Foul::OpponentsLastPiece;
    return foul;
}

void Referee::judgeTurn(Foul foul) {
    Side& m = mover();
    const int otherSide = Turns::otherSide(moverSide);
    if (foul == Foul::None) {
        // With no foul, the queen is covered by one side or the other here. A stroke that potted
        // something and did not win keeps the move.
        if (!m.queenPending && m.hasPottedAll()) {
            winner = moverSide;
        } else if (pots.empty()) {
            // A turn that times out with the queen pending gives her back: nobody could cover her any more.
            if (m.queenPending) forfeitFirst(true);
            m.queenPending = false;
            moverSide = otherSide;
        }
        return;
    }

    // The queen goes back before hasPottedAll is asked below, or she would be counted as one of
    // the discs.
    if (m.queenPending) forfeitFirst(true);
    m.queenPending = false;
    if (foul == Foul::StrikerPotted) forfeitFirst(false);
    // A potted striker alone does not lose the match, even with every disc in, since one of them
    // has just gone back.
    const bool lost = foul == Foul::LastPieceBeforeQueen || foul == Foul::OpponentsLastPiece ||
                      (foul == Foul::WrongFirstContact && m.hasPottedAll());
    if (lost) {
        winner = otherSide;
    } else {
        moverSide = otherSide;
    }
}

void Referee::forfeitFirst(bool queen) {
    std::vector<Piece>& credited = mover().credited;
    // Takes the earliest match in the order of the pots: from 3, queen, 7, false removes 3 and
    // true removes the queen. A side with none loses nothing.
    const auto piece = std::ranges::find(credited, queen, &Piece::isQueen);
    if (piece != credited.end()) credited.erase(piece);
}

// --- What the board must show ---

void Referee::checkJudgement(const BoardLayer& board, Foul foul) const {
    const Foul called = board.turnOrder().currentPlayer().fouls.code;
    require(called == foul,
            "the board called foul " + nameOf(called) + " where the rules give " + nameOf(foul));
    for (const int number : {1, 2}) {
        require(board.turnOrder().player(number).colour == side(number).colour, "the colours are wrong");
    }
}

void Referee::checkSetUp(const BoardLayer& board) const {
    // No turn has been judged before the first one.
    if (turn == 0) return;
    require(!winner, format("side %i had won, but the game went on", winner.value_or(0)));
    require(board.turnOrder().currentSide == moverSide,
            format("side %i moves where the rules give side %i", board.turnOrder().currentSide, moverSide));
    for (const int number : {1, 2}) {
        const Player& player = board.turnOrder().player(number);
        const Side& expected = side(number);
        // The order counts as well: 4, 7 against 7, 4 fails.
        require(idsOf(player.pottedInMatch) == idsOf(expected.credited),
                format("side %i holds the wrong discs", number));
        require(player.queenCovered == expected.queenCovered && player.queenPending == expected.queenPending,
                format("side %i has the wrong claim on the queen", number));
    }
    for (int id = kQueenId; id <= kDiskCount; ++id) {
        // Both sides are booleans that must differ: a potted disc is credited to a side, and one
        // that is not potted is credited to none.
        require(board.boardTable().disk(id).isPotted() != isOnBoard(id),
                format("disc %i is in the wrong place", id));
    }
}

void Referee::checkTheEnd() const {
    // Set by judgeTurn, so watch must have seen the last turn end before this is called.
    require(winner.has_value(), "the game ended, but the rules give no winner");
    const bool localWon = GameData::getinstance()->lastGameWinner == GameData::kLocalPlayerWon;
    require(localWon == (*winner == localSide),
            format("side %i won where the rules give side %i",
                   localWon ? localSide : Turns::otherSide(localSide), *winner));
}
