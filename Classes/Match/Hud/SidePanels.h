#pragma once

#include "carrom/rules/Turns.h"

class Panel;
class Table;
class TimerSprite;

/// Both sides' racks and turn timers.
class SidePanels {
public:
    SidePanels(Table& table, const Turns& turns);

    const Panel& panel(Seat seat) const { return seat == Seat::Lower ? *lowerPanel : *upperPanel; }
    Panel& panel(Seat seat) { return seat == Seat::Lower ? *lowerPanel : *upperPanel; }

    /// Scales both racks alike and centres them at the height `y` of the board's space.
    void stand(float scale, float y);

    /// Brings the racks into line with the players' records.
    void refresh();

    /// Fills both timers, and starts the mover's.
    void startTimer(int turnTime);
    void stopTimers();
    void hideTimers();
    /// The player's timer shows and hides every `seconds`, until hidePlayerTimer().
    void blinkPlayerTimer(float seconds);
    void hidePlayerTimer();
    /// While held, no timer moves, not even one that is started meanwhile.
    void holdTimers(bool held);

private:
    const Turns& turns;
    Panel* upperPanel;
    Panel* lowerPanel;
};
