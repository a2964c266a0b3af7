/*
 * Keeps a table from game type to a function that builds its board, filled here with the match's
 * own boards and extended through add; a type without an entry gives null.
 */
#include "Match/BoardMakers.h"

#include "Match/Board/BoardLayerWithBot.h"
#include "Match/Tutorial/BoardLayerTutorial.h"
#include "engine/core/Service.h"

BoardMakers::BoardMakers() {
    // The timed mode is played against the clock by the computer opponent's board.
    for (GameType type : {GameType::Bot, GameType::Timed})
        add(type, of<BoardLayerWithBot>);
    add(GameType::Tutorial, of<BoardLayerTutorial>);
}

void BoardMakers::add(GameType type, Maker maker) {
    // Assigning through the index replaces an earlier maker, where insert would keep the old one.
    makers[type] = maker;
}

BoardLayer* BoardMakers::make(GameType type, GamePlay& match) const {
    const auto found = makers.find(type);
    return found == makers.end() ? nullptr : found->second(match);
}

BoardMakers& boardMakers() {
    return engine::service<BoardMakers>();
}
