#include "Match/Hud/SidePanels.h"

#include "Match/Board/Table.h"
#include "Match/Hud/Panel.h"
#include "Match/Hud/TimerSprite.h"
#include "engine/core/Log.h"

using namespace engine;

SidePanels::SidePanels(const Table& table, const Turns& turns)
    : turns(turns),
      upperPanel(make<Panel>(Seat::Upper, table.geometry())),
      lowerPanel(make<Panel>(Seat::Lower, table.geometry())) {
    table.boardSprite().addChild(upperPanel);
    table.boardSprite().addChild(lowerPanel);
}

TimerSprite& SidePanels::leftTimer() const {
    return lowerPanel->timer();
}

TimerSprite& SidePanels::rightTimer() const {
    return upperPanel->timer();
}

void SidePanels::refresh() {
    lowerPanel->show(turns.localPlayer().pottedInMatch);
    upperPanel->show(turns.opponent().pottedInMatch);
}

void SidePanels::startTimer(int turnTime) {
    leftTimer().resetTimer();
    rightTimer().resetTimer();
    panel(turns.moverSeat()).timer().startTimeWithIntervalInSeconds(static_cast<float>(turnTime));
    log("timer value is %i", turnTime);
}

void SidePanels::stopTimers() {
    leftTimer().pauseTimer();
    rightTimer().pauseTimer();
}

void SidePanels::hideTimers() {
    leftTimer().setVisible(false);
    rightTimer().setVisible(false);
}

void SidePanels::holdTimers(bool held) {
    for (const Panel* side : {lowerPanel, upperPanel}) {
        held ? side->timer().pause() : side->timer().resume();
    }
}
