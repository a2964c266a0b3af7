/*
 * Writes a stroke's input, its aim prediction and the disk positions to the debug log, one value
 * or pair a line, keeping no state.
 */
#include "Online/Board/StrokeLog.h"

#include "engine/core/Log.h"

using namespace engine;

void logStroke(const Stroke& stroke, std::span<const Vec2> disks) {
    const AimPrediction& prediction = stroke.prediction;
    log("striker position of x:  %f, y : %f", stroke.strikerPosition.x, stroke.strikerPosition.y);
    log("Impulse value of x:  %f, y : %f", stroke.impulse.x, stroke.impulse.y);
    log("first touch sprite disk id %i", prediction.hitNodes[0].disk.id);
    log("second touch sprite disk id %i", prediction.hitNodes[1].disk.id);
    log("third touch sprite disk id %i", prediction.hitNodes[2].disk.id);
    log("inbound angle count %i", prediction.strikerAngleIndex);
    log("disk inbound angle count %i", prediction.targetAngleIndex);
    log("first angle send is %f", prediction.targetHitAngle);
    // Both sets are logged under the same text, so only their order, the striker's first, tells
    // them apart.
    for (const AimPrediction::Angles& angles : {prediction.strikerAngles, prediction.targetAngles}) {
        for (const double angle : angles) {
            log("angle sent is %f", angle);
        }
    }
    // No index is written: a disk is known by its place in the span, and an empty span adds no
    // lines.
    for (const Vec2 disk : disks) {
        log("disk position is x : %f, y : %f", disk.x, disk.y);
    }
}

void logPositionsSent(std::span<const Vec2> disks) {
    for (const Vec2 disk : disks) {
        log("position sent %f, %f", disk.x, disk.y);
    }
}
