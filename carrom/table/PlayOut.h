#pragma once

#include <vector>

#include "carrom/rules/Rules.h"
#include "carrom/rules/TurnResult.h"
#include "carrom/table/Stroke.h"
#include "carrom/table/TablePhysics.h"

/// Readies the table for a stroke from `striker`, whatever it went through before: it forgets every contact,
/// and the pieces that touch meet in one step at rest that no one hears, so that the stroke hears nothing of
/// those meetings. The discs stand still where they lie, the striker on `striker`. A board does this as its
/// stroke starts, and so does every replay of that stroke, on a table of its own laid out alike: from here on
/// the two play out to the bit alike.
void standForStroke(TablePhysics& table, engine::Vec2 striker);

/// Plays a stroke out on a table that nothing draws, stepped as a board steps it: four steps at a time, after
/// each four a look whether every piece rests. On the device of the mover's opponent, `mirrored`, the pieces
/// are held to the mover's predictions turned through 180 degrees. Answers how the turn left the table once
/// the rules have judged the stroke; `turns` holds their judgement. The steps that it took go to
/// `stepsTaken`.
TurnResult playOut(TablePhysics& table, Turns& turns, const Stroke& stroke, Damping damping, bool mirrored,
                   int* stepsTaken = nullptr);

/// Judges the turn that has been played, or has run out, and puts back on the table the discs that it
/// forfeits: on the layout turned through 180 degrees when `mirrored`. Who moves next, or who has won, is the
/// verdict's to say.
Verdict endTurn(TablePhysics& table, Turns& turns, bool mirrored);

/// All that decides how a stroke plays out.
struct StrokeStart {
    /// The discs in play, and the players' records, as the stroke found them.
    std::vector<PlacedDisk> layout;
    Turns turns;
    Stroke stroke;
    Damping damping = Damping::Normal;
    bool mirrored = false;
};

/// The same, on a table of its own, readied as a board readies its own.
TurnResult playOut(const BoardGeometry& geometry, StrokeStart start);
