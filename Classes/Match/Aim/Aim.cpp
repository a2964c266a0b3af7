/*
 * Keeps two angles for the mover's aim: the one the finger has turned to and the last one that the
 * rules of the room allow. Prediction, picture and stroke all follow the second. The tracing
 * itself is done by traceAim(), which gets the sizes from measures() and the wanted detail from
 * the bullseye state.
 */
#include "Match/Aim/Aim.h"

#include "App/GameData.h"
#include "Match/Board/Table.h"
#include "carrom/aim/AimedStroke.h"
#include "carrom/aim/PhysicsCalculations.h"
#include "carrom/rules/Rules.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr Color kLineColour = colors::kWhite.withAlpha(128);
constexpr Color kWarningColour = colors::kRed.withAlpha(128);

float reach() {
    return 2 * visibleSize().height;
}

bool canDoBackshots() {
    return GameData::getinstance()->getBackshotsAllowed();
}

}  // namespace

Aim::Aim(Table& table, const Turns& turns, bool warnsOfFouls)
    : table(table), turns(turns), warnsOfFouls(warnsOfFouls), view(table.boardSprite()) {}

void Aim::reset() {
    aimAngle = lastLegalAngle = turns.isLocalPlayerTurn() ? lowerAimStart : upperAimStart;
    prediction = {};
    view.clear();
}

void Aim::drawLine(float delta, bool newDrawNode) {
    // The angle adds up even while it is illegal. A finger that goes 0.3 past the limit must
    // therefore come back by 0.3 before the line moves again.
    aimAngle += delta;
    if (!isLegal(aimAngle)) {
        log("BoardLayer::drawLine: Line is a backshot.");
        return;
    }
    lastLegalAngle = aimAngle;
    predict(newDrawNode);
}

Stroke Aim::commit(float reading, float shotPower, bool powder) {
    // The striker may have moved since the last drawing, so the prediction is renewed first.
    predict(true);
    return aimedStroke(table.physics(), measures(), lastLegalAngle, drawnDetail(), reading, shotPower,
                       powder);
}

bool Aim::isLegal(float angle) const {
    return !isBackshot(angle) || canDoBackshots();
}

bool Aim::isBackshot(float angle) const {
    return turns.isLocalPlayerTurn() ? PhysicsCalculations::isAngleFacingDown(angle)
                                     : PhysicsCalculations::isAngleFacingUp(angle);
}

AimPredictor::Measures Aim::measures() const {
    return {.geometry = table.geometry(),
            .strikerMarkerSize = view.strikerMarkerSize(),
            .diskMarkerSize = view.diskMarkerSize(),
            .reach = reach(),
            .aimLength = aimLength};
}

AimPredictor Aim::trace(Vec2 start, double heading, AimPredictor::Detail detail) const {
    return traceAim(table.physics(), measures(), start, heading, detail);
}

AimPredictor::Detail Aim::drawnDetail() const {
    return turns.currentPlayer().bullseyeActive ? AimPredictor::Detail::Bullseye
                                                : AimPredictor::Detail::Guide;
}

void Aim::predict(bool draw) {
    const AimPredictor traced = trace(table.striker().position(), strokeHeading(lastLegalAngle),
                                      draw ? drawnDetail() : AimPredictor::Detail::Glance);
    // Without drawing, the prediction is still replaced, but the picture on the board stays as it
    // was.
    prediction = traced.prediction;
    if (draw) view.show(traced.sketch, isWrongTarget(traced.sketch.firstHit) ? kWarningColour : kLineColour);
}

bool Aim::isWrongTarget(Collider target) const {
    if (!warnsOfFouls || !target.isDisk()) return false;
    // While the queen must go first, every other disc is wrong, the mover's own included.
    if (Rules::mustPotQueenFirst(turns.currentPlayer(), turns.otherPlayer())) return !target.disk.isQueen();
    return target.disk.type == turns.otherPlayer().colour;
}
