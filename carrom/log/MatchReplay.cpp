#include "carrom/log/MatchReplay.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "carrom/aim/AimedStroke.h"
#include "carrom/aim/PhysicsCalculations.h"
#include "carrom/table/Baseline.h"
#include "carrom/table/PlayOut.h"

using namespace engine;

namespace {

// A board steps its table at most four times a frame, at most sixty frames a second.
constexpr int kMostStepsPerFrame = 4;
constexpr double kMostFramesPerSecond = 60;
// A turn is set up a second after the pieces rest.
constexpr double kSecondsBetweenTurns = 1;
// The clock ticks on the first frame after each second, so each tick may come up to a frame late.
constexpr double kClockTicksPerSecond = kMostFramesPerSecond / (kMostFramesPerSecond + 1);

// Far less than a finger can tell: a stroke starts from where the striker was let go, rounded as the table
// rounds where its pieces stand.
constexpr float kRounding = 0.01f;

// The computer reads the power bar in tenths: at the break, for a stroke off a cushion, and otherwise.
constexpr int kComputerTenths = 10;
constexpr std::array kBreakTenths{0, 1, 2, 3};
constexpr std::array kReboundTenths{0, 1};
constexpr std::array kPlainTenths{3, 4, 5};

Seat seatOf(int side) {
    return side == 1 ? Seat::Lower : Seat::Upper;
}

bool isFinite(const StrokeLog::Turn& turn) {
    return std::isfinite(turn.strikerPosition.x) && std::isfinite(turn.strikerPosition.y) &&
           std::isfinite(turn.aimAngle) && std::isfinite(turn.reading);
}

bool pullsAsTheComputer(float reading, std::span<const int> tenths) {
    return std::ranges::any_of(
        tenths, [reading](int tenth) { return reading == static_cast<float>(tenth) / kComputerTenths; });
}

class Replay {
public:
    Replay(const StrokeLog& log, const StrikerLookup& strikers)
        : log(log), strikers(strikers), geometry(log.table.measures(0).geometry) {
        turns.currentSide = log.firstSide();
        layout = TablePhysics(geometry, false).layout();
    }

    ReplayFinding run() {
        for (const StrokeLog::Turn& turn : log.turns) {
            ++turnNumber;
            if (finding.winner != 0) return fail("it comes after the match was decided");
            if (turn.side != turns.currentSide) return fail("it is not its side's turn");
            turns.resetPlayers();
            TablePhysics table(geometry, false);
            table.setLayout(layout);
            if (turn.played) {
                if (std::string fault = playStroke(table, turn); !fault.empty()) return fail(fault);
            } else if (log.mode == StrokeLog::Mode::Timed) {
                return fail("the game against the clock has no turns that run out");
            }
            if (log.mode == StrokeLog::Mode::Bot) judge(table);
            layout = table.layout();
            ++turnsPlayed;
        }
        if (log.mode == StrokeLog::Mode::Bot && finding.winner == 0)
            return fail("the match is not decided", false);
        if (log.mode == StrokeLog::Mode::Timed && !layout.empty())
            return fail("discs are left on the board", false);
        finding.shortestSeconds = static_cast<int>(std::floor(shortestSeconds() * kClockTicksPerSecond));
        return finding;
    }

private:
    ReplayFinding fail(const std::string& fault, bool ofATurn = true) {
        finding.fault = ofATurn ? "turn " + std::to_string(turnNumber) + ": " + fault : fault;
        return finding;
    }

    std::string playStroke(TablePhysics& table, const StrokeLog::Turn& turn) {
        const Seat seat = seatOf(turn.side);
        const bool computer = log.mode == StrokeLog::Mode::Bot && turn.side == 2;
        if (!isFinite(turn)) return "a number is not a number";
        const std::optional<StrikerStrength> strength = strikers(turn.striker);
        if (!strength) return "no such striker";
        if (!isPlacedLegally(table, seat, turn.strikerPosition))
            return "the striker is not placed on its baseline";
        if (!isLegalAim(seat, turn.aimAngle)) return "the aim is a back shot, which the room bars";
        if (!(turn.reading >= 0 && turn.reading < 1)) return "the power bar cannot be pulled so";
        if (computer && (turn.powder || turn.bullseye)) return "the computer uses no items";

        standForStroke(table, turn.strikerPosition);

        turns.currentPlayer().bullseyeActive = turn.bullseye;
        const AimPredictor::Detail detail =
            turn.bullseye ? AimPredictor::Detail::Bullseye : AimPredictor::Detail::Guide;
        const Stroke stroke = aimedStroke(table, log.table.measures(strength->aimLength), turn.aimAngle,
                                          detail, turn.reading, strength->shotPower, turn.powder);
        if (computer && !pullsAsTheComputer(turn.reading, computerTenths(stroke))) {
            return "the computer never pulls the power bar so for this stroke";
        }
        const Damping damping = turn.powder        ? Damping::Powder
                                : turnsPlayed == 0 ? Damping::Break
                                                   : Damping::Normal;
        int steps = 0;
        playOut(table, turns, stroke, damping, false, &steps);
        breakToPlay = false;
        finding.strikers[turn.side - 1].insert(turn.striker);
        if (turn.side == 1) countItems(turn);
        ++finding.strokes;
        framesRolling += (steps + kMostStepsPerFrame - 1) / kMostStepsPerFrame;
        return {};
    }

    // Powder lies for some strokes, so only a stroke with powder after one without shows that it was spent.
    void countItems(const StrokeLog::Turn& turn) {
        finding.bullseyes += turn.bullseye;
        finding.powders += turn.powder && !powderLay;
        powderLay = turn.powder;
    }

    std::span<const int> computerTenths(const Stroke& stroke) const {
        if (breakToPlay) return kBreakTenths;
        return AimPrediction::isSet(stroke.prediction.strikerAngles[0]) ? std::span<const int>(kReboundTenths)
                                                                        : std::span<const int>(kPlainTenths);
    }

    // Where a finger may have let the striker go, a little off the baseline too, and where it then comes to
    // stand.
    bool isPlacedLegally(const TablePhysics& table, Seat seat, Vec2 at) const {
        const Baseline baseline(geometry, seat, table.diskPositions());
        if (!geometry.isOnBoard(at) ||
            std::abs(at.y - geometry.baselineY(seat)) > baseline.dragBand() + kRounding)
            return false;
        return (baseline.released(at) - at).length() <= kRounding;
    }

    bool isLegalAim(Seat seat, float angle) const {
        const bool backShot = seat == Seat::Lower ? PhysicsCalculations::isAngleFacingDown(angle)
                                                  : PhysicsCalculations::isAngleFacingUp(angle);
        return !backShot || log.backshotsAllowed;
    }

    void judge(TablePhysics& table) {
        const Verdict verdict = endTurn(table, turns, false);
        if (const std::optional<int> winner = verdict.winningSide(turns.currentSide)) {
            finding.winner = *winner;
        } else if (verdict.outcome == Verdict::Outcome::PassTurn) {
            turns.currentSide = Turns::otherSide(turns.currentSide);
        }
    }

    double shortestSeconds() const {
        return framesRolling / kMostFramesPerSecond + std::max(finding.strokes - 1, 0) * kSecondsBetweenTurns;
    }

    const StrokeLog& log;
    const StrikerLookup& strikers;
    BoardGeometry geometry;
    Turns turns;
    std::vector<PlacedDisk> layout;
    bool breakToPlay = true;
    bool powderLay = false;
    int turnNumber = 0;
    int turnsPlayed = 0;
    long framesRolling = 0;
    ReplayFinding finding;
};

}  // namespace

ReplayFinding replayMatch(const StrokeLog& log, const StrikerLookup& strikers) {
    return Replay(log, strikers).run();
}
