// A body with damping d loses d units of speed for each unit that it travels.
#include "tools/src/soak/PotReckoning.h"

#include <algorithm>
#include <cmath>

#include "Match/Board/BoardLayer.h"
#include "Match/Scene/PhysicsClock.h"
#include "carrom/aim/PhysicsCalculations.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

using Calc = PhysicsCalculations;

/// The disc's speed after a full hit, in multiples of the striker's.
constexpr double kFullHit =
    (1 + Striker::RESTITUTION * Disk::RESTITUTION) * Striker::MASS / (Striker::MASS + Disk::MASS);

// The cosine of the cut, which is ahead over the distance between the centres, scales the full
// hit: ahead 30 and aside 40 give 0.6 of it. The result turns negative when ahead does.
double transfer(double ahead, double aside) {
    return kFullHit * ahead / std::hypot(ahead, aside);
}

double distanceToCushion(const Table& table, Vec2 from, double heading) {
    // The ray has to reach a wall, because what find returns below is dereferenced unchecked;
    // hence twice the board's width.
    const Vec2 far = Calc::calculatePointAtDistanceWithAngle(from, heading, 2 * table.geometry().board.width);
    const std::vector<TableHit> hits = table.raycastLine(from, far);
    return std::ranges::find(hits, Collider{Collider::Kind::Wall}, &TableHit::collider)->distance;
}

}  // namespace

std::optional<PotReckoning> PotReckoning::of(const BoardLayer& board) {
    const AimPrediction& prediction = board.aimPrediction();
    if (!prediction.isDirectPot()) return std::nullopt;

    const Table& table = board.boardTable();
    const Disk& disk = table.disk(prediction.hitNodes[0].disk.id);
    const Vec2 way = disk.position() - table.striker().position();
    // Left unwrapped, since only its sine and cosine are used.
    const double offAim = Calc::calculateAngle({}, way) - board.aimAngle();
    const double aside = way.length() * std::sin(offAim);
    const double contact = BoardGeometry::bodyRadius(table.geometry().striker) +
                           BoardGeometry::bodyRadius(table.geometry().disk);
    // At the touch the centres are contact apart, so contact 50 and aside 30 leave 40. The floor
    // keeps the root real and above 0 when the aim line passes the disc by.
    const double ahead = std::sqrt(std::max(contact * contact - aside * aside, 1e-3));

    double diskDamping = Disk::LINEAR_DAMPING;
    double strikerDamping = Striker::LINEAR_DAMPING;
    if (board.matchItems().powderActive()) {
        diskDamping = Disk::POWDER_LINEAR_DAMPING;
        strikerDamping = Striker::POWDER_LINEAR_DAMPING;
    } else if (board.turnNumber() == 0) {
        // Evaluated from the right: the disc's damping takes the delta, then the striker gets that
        // same sum in place of its own.
        strikerDamping = diskDamping += Disk::FIRST_TURN_DAMPING_DELTA;
    }

    const double fullPull = 1 - board.powerBarControl().powerBottom() / board.powerBarControl().powerTop();
    return PotReckoning{
        .diskId = disk.diskId,
        .run = way.length() * std::abs(std::cos(offAim)) - ahead,
        .ahead = ahead,
        .aside = aside,
        .diskSpeedNeeded = diskDamping * distanceToCushion(table, disk.position(), prediction.targetHitAngle),
        .strikerDamping = strikerDamping,
        .speedAtFullPull =
            2 * visibleSize().height * fullPull * board.moverStriker().shotPower / Striker::MASS};
}

double PotReckoning::pullNeeded() const {
    // Worked backwards: 200 needed at a transfer of 0.8 asks for 250 at the contact, and a run of
    // 300 at damping 0.5 adds 150. If a full pull gives 1000, the answer is 0.4.
    return (diskSpeedNeeded / transfer(ahead, aside) + run * strikerDamping) / speedAtFullPull;
}

bool PotReckoning::isSureToCarry(double pull) const {
    const double speed = pull * speedAtFullPull - run * strikerDamping;
    // A step late, the striker is speed * kStep further on and ahead is shorter by that; once it
    // reaches 0, nothing is transferred.
    return speed > 0 && speed * transfer(ahead - speed * PhysicsClock::kStep, aside) >= diskSpeedNeeded;
}
