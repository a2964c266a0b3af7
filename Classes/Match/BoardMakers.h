#pragma once

#include <map>

#include "App/GameType.h"
#include "engine/core/Ref.h"

class BoardLayer;
class GamePlay;

/// Which board leads a match of each type. The match knows its own boards, against the computer and the
/// tutorial; the screens above it add theirs at launch, so that the match never learns of them.
class BoardMakers {
public:
    using Maker = BoardLayer* (*)(GamePlay& match);

    /// The maker of a `Board`, which is made for the match it leads.
    template <class Board>
    static BoardLayer* of(GamePlay& match) {
        return engine::make<Board>(match);
    }

    BoardMakers();

    /// Makes the board of every later match of `type` with `maker`, in place of any before it.
    void add(GameType type, Maker maker);
    /// A new board for `match`, of the type that it is played as; null when none has been added for it.
    BoardLayer* make(GameType type, GamePlay& match) const;

private:
    std::map<GameType, Maker> makers;
};

/// The game's one table of boards.
BoardMakers& boardMakers();
