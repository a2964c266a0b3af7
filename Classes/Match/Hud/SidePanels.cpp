/*
 * Drives both racks and timers as a pair, and picks the mover's side where only one should run.
 * The board sprite holds the panels as children, and this class keeps plain pointers to them.
 * Records and the mover's seat are read from the turns at each call, so refresh() and startTimer()
 * belong after a change there.
 */
#include "Match/Hud/SidePanels.h"

#include "Match/Board/Table.h"
#include "Match/Hud/Panel.h"
#include "Match/Hud/TimerSprite.h"
#include "engine/core/Log.h"

using namespace engine;

SidePanels::SidePanels(Table& table, const Turns& turns)
    : turns(turns),
      upperPanel(make<Panel>(Seat::Upper, table.geometry())),
      lowerPanel(make<Panel>(Seat::Lower, table.geometry())) {
    table.boardSprite().addChild(upperPanel);
    table.boardSprite().addChild(lowerPanel);
}

void SidePanels::stand(float scale, float y) {
    lowerPanel->stand(scale, y);
    upperPanel->stand(scale, y);
}

void SidePanels::refresh() {
    lowerPanel->show(turns.localPlayer().pottedInMatch);
    upperPanel->show(turns.opponent().pottedInMatch);
}

void SidePanels::startTimer(int turnTime) {
    // Both are reset before the mover's starts, as resetTimer() also ends the old countdown and
    // its ticking.
    lowerPanel->timer().resetTimer();
    upperPanel->timer().resetTimer();
    panel(turns.moverSeat()).timer().startTimeWithIntervalInSeconds(static_cast<float>(turnTime));
    log("timer value is %i", turnTime);
}

void SidePanels::stopTimers() {
    lowerPanel->timer().pauseTimer();
    upperPanel->timer().pauseTimer();
}

void SidePanels::hideTimers() {
    lowerPanel->timer().setVisible(false);
    upperPanel->timer().setVisible(false);
}

void SidePanels::holdTimers(bool held) {
    for (Panel* side : {lowerPanel, upperPanel}) {
        // These hold the node and keep its schedule, whereas pauseTimer() would drop the schedule.
        held ? side->timer().pause() : side->timer().resume();
    }
}

void SidePanels::blinkPlayerTimer(float seconds) {
    TimerSprite& timer = lowerPanel->timer();
    timer.setVisible(true);
    timer.runAction(
        act::repeatForever(act::sequence(act::after(seconds, [&timer] { timer.setVisible(false); }),
                                         act::after(seconds, [&timer] { timer.setVisible(true); }))));
}

void SidePanels::hidePlayerTimer() {
    // The endless blink has to end first, or it would show the timer again.
    lowerPanel->timer().stopAllActions();
    lowerPanel->timer().setVisible(false);
}
