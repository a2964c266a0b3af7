#pragma once

#include <string>
#include <vector>

class Driver;

namespace engine {
class Node;
}

/// Every screen, popup and dialog of the game, under a name without white space.
namespace screens {

struct Showing {
    std::string name;
    engine::Node* node = nullptr;
};

std::vector<std::string> names();
/// In drawing order, so the last one lies on top.
std::vector<Showing> showing(const Driver& game);

}  // namespace screens
