/*
 * Makes one object at a time answerable for closing a descriptor. A move hands the number over and
 * leaves -1 behind, and a negative number means that nothing is held.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace supervisor {

/// Owns a file descriptor, and closes it when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}
    // The exchange empties `other` before reset looks at this object, so moving a descriptor into
    // itself keeps it open.
    Descriptor& operator=(Descriptor&& other) noexcept {
        reset(std::exchange(other.descriptor, -1));
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    int get() const { return descriptor; }
    explicit operator bool() const { return descriptor >= 0; }

    void reset(int replacement = -1) {
        if (descriptor >= 0) ::close(descriptor);
        descriptor = replacement;
    }

private:
    int descriptor = -1;
};

}  // namespace supervisor
