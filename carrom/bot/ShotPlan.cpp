/*
 * Fills a bag with 50 entries, the first perfectShots of them true, and removes one at random for
 * each turn.
 */
#include "carrom/bot/ShotPlan.h"

#include "carrom/bot/BotRandom.h"
#include "engine/core/Log.h"

using namespace engine;

bool ShotPlan::draw(BotRandom& random) {
    if (shotPlan.empty()) {
        for (int i = 0; i < kTurns; ++i) {
            shotPlan.push_back(i < perfectShots);
            log("shot value is %i", i < perfectShots);
        }
    }
    const auto entry = shotPlan.begin() + static_cast<int>(random.next() % shotPlan.size());
    const bool perfect = *entry;
    shotPlan.erase(entry);
    log("shots left in array %i", static_cast<int>(shotPlan.size()));
    return perfect;
}

// If the bag was empty, this entry is alone in it and the next draw is perfect.
void ShotPlan::giveBackPerfect() {
    log("add perfect shot again");
    shotPlan.push_back(true);
}
