#include "engine/core/Service.h"

#include <vector>

namespace engine {
namespace {

std::vector<void (*)()>& destructors() {
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

void detail::addService(void (*destroy)()) {
    destructors().push_back(destroy);
}

void shutDownServices() {
    drainAutoreleasePool();
    // A destructor may bring another service back to life, which then joins the list.
    while (!destructors().empty()) {
        const auto destroy = destructors().back();
        destructors().pop_back();
        destroy();
        drainAutoreleasePool();
    }
}

}  // namespace engine
