#include "carrom/log/MatchReplay.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "carrom/aim/AimedStroke.h"
#include "carrom/aim/PhysicsCalculations.h"
#include "carrom/bot/BotBoard.h"
#include "carrom/bot/BotMind.h"
#include "carrom/rules/TurnTimer.h"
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

constexpr int kComputer = 2;
constexpr std::string_view kNotTheComputers = "the computer would not have played so";

Seat seatOf(int side) {
    return side == 1 ? Seat::Lower : Seat::Upper;
}

bool isFinite(const StrokeLog::Turn& turn) {
    return std::isfinite(turn.strikerPosition.x) && std::isfinite(turn.strikerPosition.y) &&
           std::isfinite(turn.aimAngle) && std::isfinite(turn.reading);
}

class Replay {
public:
    Replay(const StrokeLog& log, const StrikerLookup& strikers, const BotLevelLookup& levels)
        : log(log), strikers(strikers), geometry(log.table.measures(0).geometry) {
        turns.currentSide = log.firstSide();
        layout = TablePhysics(geometry, false).layout();
        if (log.mode != StrokeLog::Mode::Bot) return;
        botLevel = levels(log.botLevel);
        if (botLevel) botStriker = strikers(botLevel->strikerUsing);
        if (botLevel) mind.emplace(botLevel->perfectShots, log.seed);
    }

    ReplayFinding run() {
        if (log.mode == StrokeLog::Mode::Bot && !botLevel)
            return fail("the computer has no such level", false);
        if (log.mode == StrokeLog::Mode::Bot && !botStriker)
            return fail("the computer's striker is not known", false);
        for (const StrokeLog::Turn& turn : log.turns) {
            ++turnNumber;
            if (finding.winner != 0) return fail("it comes after the match was decided");
            if (turn.side != turns.currentSide) return fail("it is not its side's turn");
            turns.resetPlayers();
            if (isComputers(turn)) {
                if (std::string fault = decideAgain(turn); !fault.empty()) return fail(fault);
            }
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

    bool isComputers(const StrokeLog::Turn& turn) const {
        return log.mode == StrokeLog::Mode::Bot && turn.side == kComputer;
    }

    // The computer decides its turn from the table as the last turn left it, with its chance and its plan
    // carried over from its earlier turns.
    std::string decideAgain(const StrokeLog::Turn& turn) {
        const std::optional<Vec2> start = strikerAtTheStart();
        BotBoard board({.layout = layout,
                        .strikerPosition = start.value_or(geometry.baselinePoints(Seat::Upper).front()),
                        .turns = turns,
                        .measures = log.table.measures(botStriker->aimLength),
                        .backshotsAllowed = log.backshotsAllowed,
                        .isBreakShot = breakToPlay});
        const BotTurn decided = mind->decide(board);
        const int turnTime = TurnTimer::kBaseSeconds + botStriker->timeValue + TurnTimer::kBotExtraSeconds;
        const int timerSteps = TurnTimer{}.steps(turnTime);
        BotTurn::Ending ending = decided.endingWithin(timerSteps);
        // From an unknown start the striker may or may not have to slide to the chosen spot.
        BotTurn otherStart = decided;
        otherStart.slideSeconds = BotTurn::kSlideSeconds - decided.slideSeconds;
        if (!start && otherStart.endingWithin(timerSteps) != ending) ending = BotTurn::Ending::Either;
        if (!turn.played) return ending == BotTurn::Ending::Played ? std::string(kNotTheComputers) : "";
        if (turn.striker != botLevel->strikerUsing) return "the computer plays with its level's striker";
        if (turn.powder || turn.bullseye) return "the computer uses no items";
        const bool asDecided = turn.strikerPosition == BoardGeometry::snapped(decided.strikerPosition) &&
                               turn.aimAngle == decided.aimAngle && turn.reading == decided.reading;
        return ending == BotTurn::Ending::RunOut || !asDecided ? std::string(kNotTheComputers) : "";
    }

    // A turn is set up on the first of the baseline's points that is free of discs; when none is, on any of
    // them, which the replay cannot know.
    std::optional<Vec2> strikerAtTheStart() const {
        std::vector<Vec2> disks(layout.size());
        std::ranges::transform(layout, disks.begin(), &PlacedDisk::position);
        return Baseline(geometry, Seat::Upper, disks).firstFree(geometry.baselinePoints(Seat::Upper));
    }

    std::string playStroke(TablePhysics& table, const StrokeLog::Turn& turn) {
        const Seat seat = seatOf(turn.side);
        if (!isFinite(turn)) return "a number is not a number";
        const std::optional<StrikerStrength> strength = strikers(turn.striker);
        if (!strength) return "no such striker";
        if (!isPlacedLegally(table, seat, turn.strikerPosition))
            return "the striker is not placed on its baseline";
        if (!isLegalAim(seat, turn.aimAngle)) return "the aim is a back shot, which the room bars";
        if (!(turn.reading >= 0 && turn.reading < 1)) return "the power bar cannot be pulled so";

        standForStroke(table, turn.strikerPosition);

        turns.currentPlayer().bullseyeActive = turn.bullseye;
        const AimPredictor::Detail detail =
            turn.bullseye ? AimPredictor::Detail::Bullseye : AimPredictor::Detail::Guide;
        const Stroke stroke = aimedStroke(table, log.table.measures(strength->aimLength), turn.aimAngle,
                                          detail, turn.reading, strength->shotPower, turn.powder);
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
    std::optional<BotLevel> botLevel;
    std::optional<StrikerStrength> botStriker;
    std::optional<BotMind> mind;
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

ReplayFinding replayMatch(const StrokeLog& log, const StrikerLookup& strikers, const BotLevelLookup& levels) {
    return Replay(log, strikers, levels).run();
}
