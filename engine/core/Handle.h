#pragma once

#include <memory>

namespace engine {

template <auto destroy>
struct DestroyWith {
    template <class T>
    void operator()(T* object) const {
        destroy(object);
    }
};

/// Owns an object of a C library, and gives it back through `destroy`.
template <class T, auto destroy>
using Handle = std::unique_ptr<T, DestroyWith<destroy>>;

}  // namespace engine
