#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Node;

/// Something that a node does over time; see Node::runAction() and the factories in `act`.
class Action {
public:
    struct Run {
        Node& target;
        /// Set when a callback has stopped the action, or removed its node, in the middle of a step.
        const bool& stopped;
    };

    virtual ~Action() = default;

    /// Called before the first advance(), and again for each repetition.
    virtual void start(Node& target) = 0;
    /// Moves on by `seconds`. Once the action is over, answers how many of them it did not need.
    virtual std::optional<float> advance(const Run& run, float seconds) = 0;
};

using ActionPtr = std::unique_ptr<Action>;

/// Maps the fraction of the time that has passed to the fraction of the way; 0 to 0 and 1 to 1.
using Easing = std::function<float(float)>;

namespace ease {
float linear(float t);
float cubicOut(float t);
float backOut(float t);
float bounceOut(float t);
float elasticOut(float t);
/// Starts the faster the higher `rate` is.
Easing out(float rate);
}  // namespace ease

/// Durations are in seconds, angles in degrees clockwise. A duration of 0 acts in the next frame.
namespace act {

ActionPtr delay(float duration);
ActionPtr call(std::function<void()> callback);
/// delay(), then call().
ActionPtr after(float duration, std::function<void()> callback);
ActionPtr removeSelf();

ActionPtr moveTo(float duration, Vec2 position, Easing easing = ease::linear);
ActionPtr moveBy(float duration, Vec2 offset, Easing easing = ease::linear);
ActionPtr scaleTo(float duration, float scale, Easing easing = ease::linear);
ActionPtr scaleTo(float duration, Vec2 scale, Easing easing = ease::linear);
ActionPtr rotateBy(float duration, float angle, Easing easing = ease::linear);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr tintTo(float duration, Color color);
/// Shows each picture on a Sprite for `frameDuration`.
ActionPtr animate(std::vector<std::string> pictures, float frameDuration);

ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);
ActionPtr sequenceOf(std::vector<ActionPtr> actions);

/// One after the other. To do several things at once, run several actions.
template <class... Actions>
ActionPtr sequence(Actions... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::move(actions)), ...);
    return sequenceOf(std::move(list));
}

}  // namespace act
}  // namespace engine
