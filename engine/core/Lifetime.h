#pragma once

#include <memory>

namespace engine {

/// Ties callbacks to their owner: whatever was registered with a Lifetime is dropped when it ends.
class Lifetime {
public:
    class Watch {
    public:
        bool ended() const { return token.expired(); }

    private:
        friend class Lifetime;
        std::weak_ptr<const void> token;
    };

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    Watch watch() const;

    /// Drops everything registered so far. Later registrations start afresh.
    void end() { token.reset(); }

    /// For callbacks that have no owner.
    static const Lifetime& forever();

private:
    mutable std::shared_ptr<const void> token;
};

}  // namespace engine
