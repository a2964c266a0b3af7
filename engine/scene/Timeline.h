#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Action.h"

namespace engine {

/// The actions and schedules of one node. Any of them may start or stop others, or itself, while it runs.
class Timeline {
public:
    void run(ActionPtr action, int tag);
    void stopActions(int tag);
    void stopAllActions();
    bool hasActions() const { return !actions.empty(); }

    void schedule(std::string_view key, float interval, bool repeats, std::function<void(float)> callback);
    void unschedule(std::string_view key);
    void unscheduleAll();
    bool isScheduled(std::string_view key) const;

    bool isEmpty() const { return actions.empty() && timers.empty(); }

    /// The actions first, then the schedules, each in the order in which they were started, for as long as
    /// `mayRun` holds for the node. What is started meanwhile waits for the next frame.
    void advance(Node& node, float seconds, bool (*mayRun)(const Node&));

private:
    struct RunningAction {
        ActionPtr action;
        int tag = 0;
        bool started = false;
        bool stopped = false;
    };

    struct Timer {
        std::string key;
        float interval = 0;
        bool repeats = false;
        std::function<void(float)> callback;
        double elapsed = 0;
        bool stopped = false;
    };

    void advanceAction(RunningAction& running, Node& node, float seconds);
    void advanceTimer(Timer& timer, float seconds);

    // Shared with advance(), so that an entry outlives the callback that removes it.
    std::vector<std::shared_ptr<RunningAction>> actions;
    std::vector<std::shared_ptr<Timer>> timers;
};

/// Frames add up to a hair less than a round duration; this much short of it counts as reached.
inline constexpr double kTimeTolerance = 1e-5;

}  // namespace engine
