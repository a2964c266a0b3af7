/*
 * Reads the visible size once, when the layer is made.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    setSize(visibleSize());
}

}  // namespace engine
