/*
 * Plays a table of single strokes through the carrom rules and checks the foul, the outcome, the
 * discs that go back and the queen's cover. gameWith builds the records before a stroke,
 * afterStroke feeds the stroke to the rules, and the judgement follows as a separate step. The
 * same table then shows that the short result of a stroke is enough to rebuild both players'
 * records. Player one is the mover throughout.
 */
#include "carrom/rules/Rules.h"

#include <gmock/gmock.h>

#include "carrom/rules/TurnResult.h"

namespace {

using enum Verdict::Outcome;

constexpr int Q = kQueenId;
// The last disc of each colour to be handed out, so that they are still on the board in every case.
constexpr int W = 10;
// White discs have the ids 2 to 10 and black ones 11 to 19, nine of each, so W + 1 is the first
// black.
constexpr int B = 19;
constexpr int kFirstWhite = 2;

// Where the queen is before the stroke: Pending means that the mover has potted but not yet
// covered her, Mine and Theirs that she is covered by that side.
enum class Queen { OnBoard, Pending, Mine, Theirs };

// The mover has white, unless `own` is -1: then the colours are open.
Turns gameWith(int own, int theirs, Queen queen) {
    Turns turns;
    // Open colours mean fresh records, so `theirs` and `queen` have no effect here.
    if (own < 0) return turns;
    turns.playerOne = {.colour = DiskType::White,
                       .queenPending = queen == Queen::Pending,
                       .queenCovered = queen == Queen::Mine};
    turns.playerTwo = {.colour = DiskType::Black, .queenCovered = queen == Queen::Theirs};
    // A pending queen is already in the mover's list, just as a covered one is; only the two flags
    // tell them apart.
    if (queen != Queen::OnBoard)
        turns.player(queen == Queen::Theirs ? 2 : 1).pottedInMatch.push_back(pieceWithId(Q));
    // Discs are handed out from the lowest id: with `own` at 8 the ids 2 to 9 are gone and W is
    // the last white on the board.
    for (int i = 0; i < own; ++i) {
        turns.playerOne.pottedInMatch.push_back(pieceWithId(kFirstWhite + i));
    }
    for (int i = 0; i < theirs; ++i) {
        turns.playerTwo.pottedInMatch.push_back(pieceWithId(W + 1 + i));
    }
    return turns;
}

// The fields above the gap describe the stroke, those below it what the rules must make of it.
// `potted` is in the order of falling, `returned` in the order in which the verdict lists the
// pieces, and `covered` is the mover's flag after the judgement.
struct Case {
    const char* name;
    Turns before;
    int firstTouched;
    std::vector<int> potted;
    bool strikerPotted;

    Foul foul;
    Verdict::Outcome outcome;
    std::vector<int> returned;
    bool covered;
};

// A sunk striker costs one own disc, and the cases expect the lowest id: after gameWith(2, ...)
// and a potted W the mover has 2, 3 and 10, and 2 goes back. An uncovered queen goes back ahead of
// it, giving {Q, 2}, while a covered one stays. With 8 discs and W potted the mover has all nine,
// yet the payment leaves eight, so the turn passes and nobody wins.
const Case kCases[] = {
    {"a miss", gameWith(-1, 0, Queen::OnBoard), B, {}, false, Foul::None, PassTurn, {}, false},
    {"the first pot", gameWith(-1, 0, Queen::OnBoard), W, {B, W}, false, Foul::None, KeepTurn, {}, false},
    {"queen before a colour",
     gameWith(-1, 0, Queen::OnBoard),
     Q,
     {Q},
     false,
     Foul::QueenBeforeColour,
     PassTurn,
     {Q},
     false},
    {"queen with the first pot",
     gameWith(-1, 0, Queen::OnBoard),
     Q,
     {Q, B},
     false,
     Foul::None,
     KeepTurn,
     {},
     true},
    {"queen alone", gameWith(2, 2, Queen::OnBoard), Q, {Q}, false, Foul::None, KeepTurn, {}, false},
    {"queen covered", gameWith(2, 2, Queen::Pending), W, {W}, false, Foul::None, KeepTurn, {}, true},
    {"queen not covered",
     gameWith(2, 2, Queen::Pending),
     W,
     {},
     false,
     Foul::QueenNotCovered,
     PassTurn,
     {Q},
     false},
    {"their disc is no cover",
     gameWith(2, 2, Queen::Pending),
     W,
     {B},
     false,
     Foul::NothingOwnPotted,
     PassTurn,
     {Q},
     false},
    {"wrong touch voids a cover",
     gameWith(2, 2, Queen::OnBoard),
     B,
     {Q, W},
     false,
     Foul::WrongFirstContact,
     PassTurn,
     {Q},
     false},
    {"striker sunk",
     gameWith(2, 2, Queen::Mine),
     W,
     {W},
     true,
     Foul::StrikerPotted,
     PassTurn,
     {kFirstWhite},
     true},
    {"striker sunk, queen pending",
     gameWith(2, 2, Queen::Pending),
     W,
     {},
     true,
     Foul::StrikerPotted,
     PassTurn,
     {Q, kFirstWhite},
     false},
    {"striker sunk, nothing to pay",
     gameWith(0, 2, Queen::OnBoard),
     W,
     {},
     true,
     Foul::StrikerPotted,
     PassTurn,
     {},
     false},
    {"striker sunk with the last disc",
     gameWith(8, 2, Queen::OnBoard),
     W,
     {W},
     true,
     Foul::StrikerPotted,
     PassTurn,
     {kFirstWhite},
     false},
    {"eight and the queen", gameWith(8, 2, Queen::OnBoard), Q, {Q}, false, Foul::None, KeepTurn, {}, false},
    {"last disc before the queen",
     gameWith(8, 2, Queen::OnBoard),
     W,
     {W},
     false,
     Foul::LastPieceBeforeQueen,
     OtherWins,
     {},
     false},
    {"last disc covers", gameWith(8, 2, Queen::Pending), W, {W}, false, Foul::None, MoverWins, {}, true},
    {"last disc, their queen",
     gameWith(8, 2, Queen::Theirs),
     W,
     {W},
     false,
     Foul::None,
     MoverWins,
     {},
     false},
    {"last disc off a wrong touch",
     gameWith(8, 2, Queen::Mine),
     B,
     {W},
     false,
     Foul::WrongFirstContact,
     OtherWins,
     {},
     true},
    {"their eighth, with their queen",
     gameWith(2, 7, Queen::Theirs),
     W,
     {W, B},
     false,
     Foul::None,
     KeepTurn,
     {},
     false},
    {"their last disc, off a wrong touch that voids a cover",
     gameWith(2, 8, Queen::OnBoard),
     B,
     {Q, W, B},
     false,
     Foul::OpponentsLastPiece,
     OtherWins,
     {Q},
     false},
    {"their last disc",
     gameWith(2, 8, Queen::OnBoard),
     W,
     {B},
     false,
     Foul::OpponentsLastPiece,
     OtherWins,
     {},
     false},
    {"both last discs",
     gameWith(8, 8, Queen::Mine),
     W,
     {W, B},
     false,
     Foul::OpponentsLastPiece,
     OtherWins,
     {},
     true},
};

// Works on a copy, so the table stays fit for the next test. The first touch is reported before
// the pots, as it happens on the board, and the last two checks come at the end because they read
// what the earlier calls put into pottedThisTurn. judgeTurn is left to the caller.
Turns afterStroke(const Case& c) {
    Turns turns = c.before;
    Player& mover = turns.playerOne;
    Rules::checkForFirstContactRule(mover, pieceWithId(c.firstTouched));
    for (const int id : c.potted) {
        Rules::diskPotted(mover, turns.playerTwo, pieceWithId(id));
    }
    if (c.strikerPotted) Rules::strikerPotted(mover);
    Rules::correctDiskArePotted(mover, mover.pottedThisTurn);
    Rules::checkForFinalDisks(mover, turns.playerTwo, mover.pottedThisTurn);
    return turns;
}

TEST(RulesTest, JudgesEachKindOfStroke) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Turns turns = afterStroke(c);
        const Verdict verdict = Rules::judgeTurn(turns.playerOne, turns.playerTwo);
        std::vector<int> returned;
        for (const Piece piece : verdict.returned) {
            returned.push_back(piece.id);
            // A piece that goes back to the board must also leave the mover's record, or it would
            // count as potted while in play.
            EXPECT_THAT(turns.playerOne.pottedInMatch, testing::Not(testing::Contains(piece)));
        }
        EXPECT_EQ(turns.playerOne.fouls.code, c.foul);
        EXPECT_EQ(verdict.outcome, c.outcome);
        // Compares the order too, so the queen has to come before the disc paid for the striker.
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(turns.playerOne.queenCovered, c.covered);
    }
}

TEST(RulesTest, TheQueenFirstReminderSilencesTheFoul) {
    // With 8 discs potted one white is left and the queen is still on the board, so the announced
    // foul gives way to the reminder. With 7 there are two left, and the sunk striker is announced
    // as usual.
    for (const int own : {7, 8}) {
        Turns turns = gameWith(own, 2, Queen::OnBoard);
        Rules::strikerPotted(turns.playerOne);
        EXPECT_EQ(Rules::judgeTurn(turns.playerOne, turns.playerTwo).announcedFoul,
                  own == 8 ? Foul::None : Foul::StrikerPotted);
    }
}

TEST(RulesTest, APottedListAndAFoulCodeRebuildThePlayersRecords) {
    for (const Case& c : kCases) {
        const Turns played = afterStroke(c);
        // Neither the first touch nor the sunk striker is sent as such; applyTo has to work from
        // the foul code and strokeVoid. The table has no column for strokeVoid, so it comes from
        // the played records.
        const TurnResult sent{
            .potted = c.potted, .foul = c.foul, .strokeVoid = played.playerOne.fouls.strokeVoid};
        // `played` has not been through judgeTurn, so the rebuilt records must match the state
        // before the judgement, with no disc returned yet.
        const Turns rebuilt = sent.applyTo(c.before);
        EXPECT_TRUE(rebuilt.playerOne == played.playerOne && rebuilt.playerTwo == played.playerTwo) << c.name;
    }
}

}  // namespace
