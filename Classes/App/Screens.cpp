/*
 * Maps each screen to the function that makes its scene, in one shared table, so that opening a
 * screen needs no scene class.
 */
#include "App/Screens.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/scene/Director.h"

namespace {

struct Makers {
    std::map<Screen, screens::Maker> table;
};

}  // namespace

namespace screens {

void add(Screen screen, Maker maker) {
    // Assignment replaces an earlier maker, where insert() would keep it.
    engine::service<Makers>().table[screen] = maker;
}

engine::Scene* make(Screen screen) {
    const auto& table = engine::service<Makers>().table;
    const auto found = table.find(screen);
    // The scene is made anew on each call; none is cached.
    if (found != table.end()) return found->second();
    engine::logError("no screen has been added as %i", static_cast<int>(screen));
    return nullptr;
}

void open(Screen screen) {
    engine::director().replaceScene(make(screen));
}

}  // namespace screens
