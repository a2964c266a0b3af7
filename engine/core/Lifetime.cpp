/*
 * Hands out weak watches on a token that is made on the first watch() and again after end().
 */
#include "engine/core/Lifetime.h"

namespace engine {

Lifetime::Watch Lifetime::watch() const {
    if (!token) token = std::make_shared<char>();
    Watch watch;
    watch.token = token;
    return watch;
}

const Lifetime& Lifetime::forever() {
    static const Lifetime lifetime;
    return lifetime;
}

}  // namespace engine
