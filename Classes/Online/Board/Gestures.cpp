/*
 * Turns the local player's touches into events for the other device, and replays the events that
 * arrive from it as moves on this board. send() does the conversion for the viewer opposite:
 * striker positions are mirrored and the aim is turned by half a circle, so show() can apply them
 * as they come. Content that cannot be read moves nothing, because it comes from another device.
 */
#include "Online/Board/Gestures.h"

#include <numbers>

#include "Match/Aim/Aim.h"
#include "Match/Board/PlayerMoves.h"
#include "referee/events/MatchEvents.h"

using namespace engine;
using namespace matchevents;

namespace {

// Shares the number 3 with kAimAngleHighKey without a clash, since the two travel in different
// events.
constexpr int kStrikerHomeKey = 3;
constexpr int kAimAngleLowKey = 2;
constexpr int kAimAngleHighKey = 3;
constexpr int kRedrawKey = 4;
// Seen from the opposite side, a direction differs by half a turn: an aim of 1.5 pi goes out as
// 0.5 pi.
constexpr double aimMirrorOffset = std::numbers::pi;

relay::Table pointTable(Vec2 point) {
    relay::Table table;
    return putPoint(table, kValueKey, point);
}

// The two companions are the ends of the half circle that has the aim in its middle.
relay::Table aimTable(double aimAngle) {
    // If this comes to 2.0, the ends go out as about -1.14 and 2.0. show() reads neither of them,
    // only the angle and the redraw flag.
    const double low = aimAngle - Aim::lowerAimStart;
    return relay::Table()
        .put(kValueKey, static_cast<float>(aimAngle - aimMirrorOffset))
        .put(kAimAngleLowKey, static_cast<float>(low - aimMirrorOffset))
        .put(kAimAngleHighKey, static_cast<float>(low + std::numbers::pi - aimMirrorOffset))
        .put(kRedrawKey, true);
}

}  // namespace

void gestures::send(TurnChannel& channel, const BoardView& board, TouchStep step, Vec2 point) {
    const BoardGeometry& geometry = board.geometry();
    const Vec2 striker = board.strikerPosition();
    switch (step) {
        case TouchStep::StrikerGrabbed:
            return channel.send(EventCode::kStrikerGrabbed, relay::Table().put(kValueKey, point.x));
        case TouchStep::StrikerMoved:
            return channel.send(EventCode::kStrikerMoved, pointTable(geometry.mirrored(point)));
        case TouchStep::StrikerPlaced: {
            // Sends where the striker stands on the board, not where the finger was, and puts the
            // same point under both keys.
            relay::Table table = pointTable(geometry.mirrored(striker));
            return channel.send(EventCode::kStrikerPlaced,
                                putPoint(table, kStrikerHomeKey, geometry.mirrored(striker)));
        }
        // Pull points go out as they are, unlike the striker's, and show() passes them on
        // unchanged too.
        case TouchStep::PowerBarGrabbed: return channel.send(EventCode::kPowerBarGrabbed, pointTable(point));
        case TouchStep::PowerBarMoved: return channel.send(EventCode::kPowerBarMoved, pointTable(point));
        case TouchStep::PowerBarReleased:
            return channel.send(EventCode::kPowerBarReleased, relay::Table().put(kValueKey, striker.x));
        case TouchStep::AimChanged: return channel.send(EventCode::kAimChanged, aimTable(board.aimAngle()));
        case TouchStep::AimReleased: return;
    }
}

void gestures::show(PlayerMoves& board, const TurnChannel::Event& event) {
    const relay::Table& content = event.content;
    switch (event.code) {
        case EventCode::kStrikerGrabbed: board.grabStriker(); break;
        case EventCode::kStrikerMoved:
            if (const auto point = readPoint(content, kValueKey)) board.dragStriker(*point);
            break;
        case EventCode::kStrikerPlaced:
            // Lets go whatever the position reads as, so a striker that was grabbed is not left
            // held.
            board.letGoStriker(readStrikerPosition(content, kValueKey, board.view().geometry()));
            break;
        case EventCode::kPowerBarMoved:
            if (const auto point = readPoint(content, kValueKey)) board.dragPull(*point);
            break;
        case EventCode::kPowerBarReleased: board.releasePull(); break;
        case EventCode::kAimChanged:
            // NaN or infinity from the other device must not become the aim.
            if (const auto angle = content.get<float>(kValueKey); angle && std::isfinite(*angle)) {
                board.setAimAngle(*angle);
                // The angle is already set in full, so the turn adds 0 to it.
                board.turnAim(0, content.get<bool>(kRedrawKey).value_or(false));
            }
            break;
        // Also takes kPowerBarGrabbed, which is sent but moves nothing here.
        default: break;
    }
}
