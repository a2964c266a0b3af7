#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"

namespace engine {

/// Named events with an optional object. Nodes use Node::observe().
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    /// The observer is removed when `owner` ends.
    void addObserver(std::string_view name, const Lifetime& owner, Handler handler);

    /// Calls the observers at once, oldest first. One that is added meanwhile does not hear this post.
    void post(std::string_view name, Ref* object = nullptr);

private:
    struct Observer {
        std::string name;
        Lifetime::Watch owner;
        Handler handler;
    };

    std::vector<std::shared_ptr<Observer>> observers;
};

NotificationCenter& notifications();

}  // namespace engine
