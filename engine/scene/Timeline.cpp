/*
 * Keeps and advances a node's running actions and timers. advance() walks copies of both lists,
 * while starts and stops change the member lists at once, so callbacks can edit them during the
 * walk. A stopped entry is therefore both erased and flagged, because the copies still reach it.
 */
#include "engine/scene/Timeline.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

template <class Entry, class Predicate>
void stopIf(std::vector<std::shared_ptr<Entry>>& entries, Predicate matches) {
    // The single = is meant: the result sets the flag and also decides the erasure.
    std::erase_if(entries, [&](const auto& entry) { return entry->stopped = matches(*entry); });
}

}  // namespace

void Timeline::run(ActionPtr action, int tag) {
    actions.push_back(std::make_shared<RunningAction>(RunningAction{std::move(action), tag}));
}

void Timeline::stopActions(int tag) {
    stopIf(actions, [tag](const RunningAction& running) { return running.tag == tag; });
}

void Timeline::stopAllActions() {
    stopIf(actions, [](const RunningAction&) { return true; });
}

void Timeline::schedule(std::string_view key, float interval, bool repeats,
                        std::function<void(float)> callback) {
    // Keeps each key unique; a replaced timer starts counting from zero again.
    unschedule(key);
    timers.push_back(
        std::make_shared<Timer>(Timer{std::string(key), interval, repeats, std::move(callback)}));
}

void Timeline::unschedule(std::string_view key) {
    stopIf(timers, [key](const Timer& timer) { return timer.key == key; });
}

void Timeline::unscheduleAll() {
    stopIf(timers, [](const Timer&) { return true; });
}

bool Timeline::isScheduled(std::string_view key) const {
    return std::ranges::any_of(timers, [key](const auto& timer) { return timer->key == key; });
}

void Timeline::advance(Node& node, float seconds, bool (*mayRun)(const Node&)) {
    const auto dueActions = actions;
    const auto dueTimers = timers;
    for (const auto& running : dueActions) {
        // Asked anew for each entry, since the one before may have stopped it or changed the node.
        if (!running->stopped && mayRun(node)) advanceAction(*running, node, seconds);
    }
    for (const auto& timer : dueTimers) {
        if (!timer->stopped && mayRun(node)) advanceTimer(*timer, seconds);
    }
}

void Timeline::advanceAction(RunningAction& running, Node& node, float seconds) {
    if (!std::exchange(running.started, true)) running.action->start(node);
    if (running.action->advance({node, running.stopped}, seconds)) {
        // Matched by address, because several actions may share a tag.
        stopIf(actions, [&](const RunningAction& other) { return &other == &running; });
    }
}

void Timeline::advanceTimer(Timer& timer, float seconds) {
    timer.elapsed += seconds;
    if (timer.elapsed + kTimeTolerance < timer.interval) return;
    // Done before the callback, so that the callback can schedule the same key again and keep it.
    // The key passed is a view into this timer, which the copy in advance() keeps alive.
    if (!timer.repeats) unschedule(timer.key);
    // The callback gets the time really elapsed, and the surplus is not carried over: an interval
    // of 1 with frames of 0.4 fires at 1.2, then counts from 0.
    timer.callback(static_cast<float>(std::exchange(timer.elapsed, 0)));
}

}  // namespace engine
