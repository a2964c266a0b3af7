#pragma once

#include <type_traits>

#include "engine/core/Ref.h"

namespace engine {

namespace detail {
void addService(void (*destroy)());
}

/// The one T of the running game, made on first use. It lives until the engine shuts down, so that a test
/// can start the game afresh in the same process.
template <class T>
T& service() {
    static T* instance = nullptr;
    if (instance) return *instance;
    instance = new T();
    if constexpr (std::is_base_of_v<Ref, T>) {
        static RefPtr<T>& owner = *new RefPtr<T>();
        owner = instance;
        detail::addService([] {
            owner = nullptr;
            instance = nullptr;
        });
    } else {
        detail::addService([] {
            delete instance;
            instance = nullptr;
        });
    }
    return *instance;
}

/// Destroys every service, the newest first.
void shutDownServices();

}  // namespace engine
