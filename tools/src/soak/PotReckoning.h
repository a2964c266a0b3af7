#pragma once

#include <optional>

class BoardLayer;

/// How much power a direct pot takes, worked out before the stroke from the distances, the cut and the
/// damping. A pull is a share of the power bar's way, from 0 to 1.
struct PotReckoning {
    /// Nothing unless the aim promises a direct pot.
    static std::optional<PotReckoning> of(const BoardLayer& board);

    /// The pull that would do if the contact were seen the moment that the pieces touch. It can be above 1.
    double pullNeeded() const;
    /// Whether the disc gets speed enough even when the contact is seen a whole step late. A harder pull is
    /// not always a safer one: it takes the striker deeper into a thin cut, or right past it.
    bool isSureToCarry(double pull) const;

    int diskId = 0;
    /// The striker's run to the contact, and where the disc's centre then lies: ahead, and to the side.
    double run = 0;
    double ahead = 0;
    double aside = 0;
    /// The speed with which the disc just reaches the cushion behind its pocket.
    double diskSpeedNeeded = 0;
    double strikerDamping = 0;
    double speedAtFullPull = 0;
};
