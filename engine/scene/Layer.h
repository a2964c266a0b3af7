#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A node of the visible size, anchored at (0, 0).
class Layer : public Node {
public:
    Layer();
};

}  // namespace engine
