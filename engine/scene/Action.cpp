/*
 * Builds what a node can do over time from two kinds of action: a tween, which applies an eased
 * fraction of a change, and a sequence, which runs steps in order and can repeat them. The
 * factories pair a duration and an easing with a function that reads the node when the action's
 * turn comes. Time flows through advance(): an action that ends hands back the seconds it did not
 * use, and the sequence passes them to its next step. start() has to come first, since it makes
 * the function that advance() applies.
 */
#include "engine/scene/Action.h"

#include <algorithm>
#include <numbers>

#include "engine/scene/Sprite.h"
#include "engine/scene/Timeline.h"

namespace engine {

namespace ease {

float linear(float t) {
    return t;
}

float cubicOut(float t) {
    return 1 - std::pow(1 - t, 3.0f);
}

// As u runs from -1 to 0 the cubic goes from 0 to 1, with a peak of about 1.1 near t = 0.58. A
// value eased this way must bear going beyond its target.
float backOut(float t) {
    constexpr float kOvershoot = 1.70158f;  // Swings a tenth past the end.
    const float u = t - 1;
    return 1 + u * u * ((kOvershoot + 1) * u + kOvershoot);
}

float bounceOut(float t) {
    // A ball dropped onto the end position. Each hop is half as long as the one before.
    float time = t * 2.75f;
    if (time < 1) return time * time;
    time -= 1;
    float hop = 1;
    // Takes off the hops already done, leaving the place within the current one. For t = 0.8, time
    // is 1.2 here; the hop of 1 leaves 0.2 in a hop of 0.5, so the answer is 1 - 0.2 * 0.3 = 0.94.
    // The limit of 0.25 keeps rounding from adding a fourth hop.
    for (; time > hop && hop > 0.25f; hop /= 2)
        time -= hop;
    return 1 - time * (hop - time);
}

// The swing halves with each tenth of the time. At t = 1 the formula gives about 1.0005, which
// does no harm because Tween ends on a plain 1 without asking the easing.
float elasticOut(float t) {
    constexpr float kPeriod = 0.3f;
    return 1 - std::exp2(-10 * t) * std::cos(2 * std::numbers::pi_v<float> * t / kPeriod);
}

Easing out(float rate) {
    return [rate](float t) { return std::pow(t, 1 / rate); };
}

}  // namespace ease

namespace {

/// Every action that is not made of others. `begin` looks at the node as it is when the action's turn comes,
/// and answers the function that applies a fraction of the way.
class Tween : public Action {
public:
    using Apply = std::function<void(float)>;
    using Begin = std::function<Apply(Node&)>;

    Tween(float duration, Easing easing, Begin begin)
        : duration(duration), easing(std::move(easing)), begin(std::move(begin)) {}

    // Runs anew for each repetition, so a relative change such as moveBy() goes on from where the
    // last round left the node.
    void start(Node& target) override {
        elapsed = 0;
        apply = begin(target);
    }

    std::optional<float> advance(const Run&, float seconds) override {
        elapsed += seconds;
        if (elapsed + kTimeTolerance < duration) {
            apply(easing(static_cast<float>(elapsed / duration)));
            return std::nullopt;
        }
        // The last step bypasses the easing, so the node lands exactly on its target however the
        // easing rounds.
        apply(1);
        // Within the tolerance, elapsed may still be just short of duration; the rest must not
        // become negative.
        return static_cast<float>(std::max(0.0, elapsed - duration));
    }

private:
    float duration;
    Easing easing;
    Begin begin;
    Apply apply;
    double elapsed = 0;
};

class Sequence : public Action {
public:
    // Matches no value of round, which stays at 0 while repeating for ever.
    static constexpr int kForever = -1;

    Sequence(std::vector<ActionPtr> steps, int times) : steps(std::move(steps)), times(times) {}

    void start(Node&) override {
        index = 0;
        round = 0;
        stepStarted = false;
    }

    // Spends the seconds on as many steps and rounds as they reach. With a delay of 0.5 before a
    // move, a frame of 0.6 ends the delay and gives the move its first 0.1. With no steps, or with
    // times at 0, all the seconds come back unused.
    std::optional<float> advance(const Run& run, float seconds) override {
        while (round != times && !steps.empty()) {
            const std::optional<float> left = advanceRound(run, seconds);
            if (!left) return std::nullopt;
            if (times != kForever) ++round;
            // A round that takes no time would otherwise repeat for ever within this frame.
            if (times == kForever && *left >= seconds) return std::nullopt;
            seconds = *left;
        }
        return seconds;
    }

private:
    std::optional<float> advanceRound(const Run& run, float seconds) {
        for (; index < steps.size(); ++index) {
            // A step starts only when its turn comes, so it sees what earlier steps did to the
            // node. The flag stays set between frames, so an unfinished step goes on instead of
            // starting over.
            if (!std::exchange(stepStarted, true)) steps[index]->start(run.target);
            const std::optional<float> left = steps[index]->advance(run, seconds);
            // After a callback has stopped the action, no later step may start, even if this one
            // is over.
            if (!left || run.stopped) return std::nullopt;
            seconds = *left;
            stepStarted = false;
        }
        index = 0;
        return seconds;
    }

    std::vector<ActionPtr> steps;
    int times;
    int round = 0;
    std::size_t index = 0;
    bool stepStarted = false;
};

ActionPtr tween(float duration, Easing easing, Tween::Begin begin) {
    return std::make_unique<Tween>(duration, std::move(easing), std::move(begin));
}

/// Exact at both ends.
template <class T>
T mix(T from, T to, float t) {
    return from * (1 - t) + to * t;
}

// Expects t from 0 to 1, as the cast would wrap a result outside a byte. Its callers use the
// linear easing, which cannot overshoot. Halfway from 0 to 255 is 127.5, rounded to 128.
std::uint8_t mixByte(int from, int to, float t) {
    return static_cast<std::uint8_t>(std::lround(mix<float>(from, to, t)));
}

// Sets absolute positions worked out from where the node is now, so of two glides running at once
// on a node, the one applied last in a frame wins.
Tween::Apply glide(Node& node, Vec2 to) {
    return [&node, from = node.position(), to](float t) { node.setPosition(mix(from, to, t)); };
}

ActionPtr fadeTo(float duration, int opacity) {
    return tween(duration, ease::linear, [opacity](Node& node) {
        return
            [&node, from = node.opacity(), opacity](float t) { node.setOpacity(mixByte(from, opacity, t)); };
    });
}

}  // namespace

namespace act {

ActionPtr delay(float duration) {
    return tween(duration, ease::linear, [](Node&) { return [](float) {}; });
}

// The inner function refers to the callback held by the outer one. That holds because Tween keeps
// `begin` as long as `apply`.
ActionPtr call(std::function<void()> callback) {
    return tween(0, ease::linear,
                 [callback = std::move(callback)](Node&) { return [&callback](float) { callback(); }; });
}

ActionPtr after(float duration, std::function<void()> callback) {
    return sequence(delay(duration), call(std::move(callback)));
}

ActionPtr removeSelf() {
    return tween(0, ease::linear, [](Node& node) { return [&node](float) { node.removeFromParent(); }; });
}

ActionPtr moveTo(float duration, Vec2 position, Easing easing) {
    return tween(duration, std::move(easing), [position](Node& node) { return glide(node, position); });
}

ActionPtr moveBy(float duration, Vec2 offset, Easing easing) {
    return tween(duration, std::move(easing),
                 [offset](Node& node) { return glide(node, node.position() + offset); });
}

ActionPtr scaleTo(float duration, float scale, Easing easing) {
    return scaleTo(duration, Vec2{scale, scale}, std::move(easing));
}

ActionPtr scaleTo(float duration, Vec2 scale, Easing easing) {
    return tween(duration, std::move(easing), [scale](Node& node) {
        return [&node, from = Vec2{node.scaleX(), node.scaleY()}, scale](float t) {
            const Vec2 now = mix(from, scale, t);
            node.setScaleX(now.x);
            node.setScaleY(now.y);
        };
    });
}

ActionPtr rotateBy(float duration, float angle, Easing easing) {
    return tween(duration, std::move(easing), [angle](Node& node) {
        return [&node, from = node.rotation(), angle](float t) { node.setRotation(from + angle * t); };
    });
}

ActionPtr fadeIn(float duration) {
    return fadeTo(duration, 255);
}

ActionPtr fadeOut(float duration) {
    return fadeTo(duration, 0);
}

ActionPtr tintTo(float duration, Color color) {
    return tween(duration, ease::linear, [color](Node& node) {
        return [&node, from = node.color(), color](float t) {
            node.setColor(
                {mixByte(from.r, color.r, t), mixByte(from.g, color.g, t), mixByte(from.b, color.b, t)});
        };
    });
}

ActionPtr animate(std::vector<std::string> pictures, float frameDuration) {
    const float duration = frameDuration * static_cast<float>(pictures.size());
    return tween(duration, ease::linear, [pictures = std::move(pictures)](Node& node) {
        return [sprite = dynamic_cast<Sprite*>(&node), &pictures](float t) {
            if (!sprite || pictures.empty()) return;
            // At t = 1 this equals the number of pictures, hence the limit below. With four
            // pictures, t = 0.625 gives 2.5 and so the picture at index 2.
            const auto frame = static_cast<std::size_t>(t * static_cast<float>(pictures.size()));
            sprite->setTexture(pictures[std::min(frame, pictures.size() - 1)]);
        };
    });
}

// With times at 0 the action ends without ever being started.
ActionPtr repeat(ActionPtr action, int times) {
    std::vector<ActionPtr> steps;
    steps.push_back(std::move(action));
    return std::make_unique<Sequence>(std::move(steps), times);
}

// Never finishes by itself, so a step placed after it in a sequence is not reached.
ActionPtr repeatForever(ActionPtr action) {
    return repeat(std::move(action), Sequence::kForever);
}

ActionPtr sequenceOf(std::vector<ActionPtr> actions) {
    return std::make_unique<Sequence>(std::move(actions), 1);
}

}  // namespace act
}  // namespace engine
