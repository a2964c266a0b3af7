#pragma once

#include <span>

#include "Match/Board/Disk.h"
#include "Match/Board/StrikerValues.h"
#include "carrom/aim/AimPredictor.h"
#include "carrom/rules/Turns.h"
#include "carrom/table/Baseline.h"
#include "carrom/table/BoardGeometry.h"
#include "carrom/table/PlayOut.h"
#include "engine/core/Geometry.h"

class Aim;
class MatchItems;
class PowerBar;
class SidePanels;
class Table;

/// What anyone may read of a game of carrom, and nothing that changes it: every piece that it gives is const.
class BoardView {
public:
    enum class Phase { NotBuilt, Aiming, Rolling, BetweenTurns, Over };

    virtual Phase phase() const = 0;
    /// Counts the set-ups of the striker, from 0. A side that keeps the turn gets a new number too.
    virtual int turnNumber() const = 0;
    virtual bool isLocalPlayerTurn() const = 0;
    /// No stroke has been played yet.
    virtual bool isBreakShot() const = 0;
    virtual const StrikerValues& moverStriker() const = 0;
    virtual const Turns& turnOrder() const = 0;
    /// How the last stroke started, for anything that would play it out again.
    virtual const StrokeStart& lastStroke() const = 0;
    /// The table has been laid out. The rest can be asked only then.
    virtual bool isBuilt() const = 0;

    virtual const BoardGeometry& geometry() const = 0;
    /// The discs in play.
    virtual std::span<const Disk* const> pieces() const = 0;
    virtual engine::Vec2 strikerPosition() const = 0;
    /// Where the ghost stands that the player sees while the striker itself is hidden.
    virtual engine::Vec2 ghostPosition() const = 0;
    /// The mover's baseline.
    virtual Baseline baseline() const = 0;
    virtual float aimAngle() const = 0;
    virtual const AimPrediction& aimPrediction() const = 0;

    // --- The parts themselves, for the driver, the tests and the tools to read ---

    virtual const Table& boardTable() const = 0;
    /// The aim's reach and its predictions for other strokes.
    virtual const Aim& aimGuide() const = 0;
    virtual const PowerBar& powerBarControl() const = 0;
    /// The players' racks and timers.
    virtual const SidePanels& sidePanels() const = 0;
    /// The item buttons.
    virtual const MatchItems& matchItems() const = 0;

protected:
    ~BoardView() = default;
};
