#pragma once

/// The values travel between devices in an online match.
enum class Foul {
    WrongFirstContact = 1,
    NothingOwnPotted = 2,
    QueenNotCovered = 3,
    QueenBeforeColour = 4,
    LastPieceBeforeQueen = 5,
    StrikerPotted = 6,
    OpponentsLastPiece = 7,
    None = 10,
};

constexpr bool isKnownFoul(Foul code) {
    return code == Foul::None || (code >= Foul::WrongFirstContact && code <= Foul::OpponentsLastPiece);
}

/// The foul record of one stroke.
struct Fouls {
    Foul code = Foul::None;
    /// A foul 1 or 6 was committed while the pieces rolled. It voids whatever the stroke pots, also once the
    /// foul that decides the game has taken its code.
    bool strokeVoid = false;

    bool isFoul() const { return code != Foul::None; }
    bool operator==(const Fouls&) const = default;
};
