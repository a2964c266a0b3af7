/*
 * Delivers named events synchronously to handlers whose owners are still alive.
 */
#include "engine/core/NotificationCenter.h"

#include "engine/core/Service.h"

namespace engine {

void NotificationCenter::addObserver(std::string_view name, const Lifetime& owner, Handler handler) {
    // Observers of ended owners are cleared out only here; until then post() passes over them.
    std::erase_if(observers, [](const auto& observer) { return observer->owner.ended(); });
    observers.push_back(
        std::make_shared<Observer>(Observer{std::string(name), owner.watch(), std::move(handler)}));
}

void NotificationCenter::post(std::string_view name, Ref* object) {
    const RefPtr<Ref> held = object;
    // Walks a copy, since a handler may add observers and so move the vector's elements. The owner
    // is checked right before each call, because an earlier handler may have ended it.
    for (const auto& observer : std::vector(observers)) {
        if (observer->name == name && !observer->owner.ended()) observer->handler(held);
    }
}

NotificationCenter& notifications() {
    return service<NotificationCenter>();
}

}  // namespace engine
