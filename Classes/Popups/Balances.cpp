/*
 * Places both counters in the frame and passes calls on to them; addTo() must come first, since
 * the pointers start as null.
 */
#include "Popups/Balances.h"

#include "Widgets/Counter.h"
#include "Widgets/PopupFrame.h"

void Balances::addTo(PopupFrame& frame, engine::Vec2 cashAt) {
    cash = frame.place(Counter::cash(), cashAt.x, cashAt.y);
    coins = frame.place(Counter::coins(), 1 - cashAt.x, cashAt.y);
}

void Balances::refresh() {
    cash->refresh();
    coins->refresh();
}

void Balances::hold(bool held) {
    cash->hold(held);
    coins->hold(held);
}
