#include "engine/core/Ref.h"

#include <vector>

namespace engine {
namespace {

std::vector<RefPtr<Ref>>& pool() {
    // Never destroyed: at exit its objects could outlive the libraries that they hold handles of.
    static auto& objects = *new std::vector<RefPtr<Ref>>();
    return objects;
}

}  // namespace

void Ref::release() const {
    if (--references == 0) delete this;
}

void autorelease(Ref* object) {
    pool().emplace_back(object);
}

void drainAutoreleasePool() {
    // A destructor may autorelease again.
    while (!pool().empty())
        std::exchange(pool(), {});
}

}  // namespace engine
