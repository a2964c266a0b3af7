/*
 * Keeps the scene tree and carries stage changes, placement and drawing through it. Children stay
 * sorted by z-order, which drawing and the split into behind and in front rely on. Entering and
 * leaving the stage run down the tree and tolerate callbacks that change it. detach() only takes a
 * node off the stage, while removeFromParent() also ends its actions, schedules, listeners and
 * lifetime. Changes of look reach the director through markDirty(), and only while the node is
 * running.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <numbers>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Component.h"
#include "engine/scene/Director.h"
#include "engine/scene/Timeline.h"

namespace engine {
namespace {

constexpr std::string_view kUpdateKey = "Node::update";

}  // namespace

// Writes the fields directly: setPosition() and setRotation() would call onNodePlaced() on the
// very component that is placing the node.
void Component::placeNode(Vec2 position, float rotation) {
    owner->change(owner->nodePosition, position);
    owner->change(owner->nodeRotation, rotation);
}

Node::Node() = default;

Node::~Node() {
    // A child can outlive its parent through another reference, so its plain back pointer must be
    // cleared.
    for (Node* child : childNodes)
        child->parentNode = nullptr;
    for (TouchListener* listener : touchListeners)
        listener->remove();
    if (attachment) attachment->owner = nullptr;
}

// --- Tree ---

void Node::addChild(Node* child, int z) {
    if (!child) return;
    // Leaves the old parent first, so that a node is never in two child lists.
    child->detach();
    child->parentNode = this;
    child->nodeZ = z;
    insertChild(child);
    markDirty();
    if (running) child->enterStage();
}

void Node::insertChild(RefPtr<Node> child) {
    // Goes after its equals: a new 0 among 0, 0, 5 lands third, which keeps the order of adding.
    const auto place =
        std::ranges::upper_bound(childNodes, child->nodeZ, {}, [](const Node* node) { return node->nodeZ; });
    childNodes.insert(place, std::move(child));
}

void Node::removeFromParent() {
    if (!parentNode) return;
    // onExit() thus still finds the actions and schedules in place; they end afterwards.
    detach();
    cleanUp();
}

void Node::removeAllChildren() {
    while (!childNodes.empty())
        childNodes.back()->removeFromParent();
}

void Node::detach() {
    if (!parentNode) return;
    // The caller may well be one of this node's own callbacks.
    autorelease(this);
    // Must come before exitStage(), which clears `running` and so would turn this into nothing.
    markDirty();
    exitStage();
    // Asks again for the parent, since an onExit() may already have detached this node.
    if (parentNode) std::erase(std::exchange(parentNode, nullptr)->childNodes, this);
}

void Node::setZOrder(int z) {
    if (z == nodeZ) return;
    nodeZ = z;
    markDirty();
    if (!parentNode) return;
    // Holds the node while it is out of the list, as the parent's reference may be the only one.
    const RefPtr<Node> self = this;
    std::erase(parentNode->childNodes, this);
    parentNode->insertChild(self);
}

Node* Node::findChild(std::string_view childName) const {
    const auto child = std::ranges::find(childNodes, childName,
                                         [](const Node* node) -> std::string_view { return node->nodeName; });
    return child == childNodes.end() ? nullptr : child->get();
}

bool Node::isDescendantOf(const Node& ancestor) const {
    return parentNode && (parentNode == &ancestor || parentNode->isDescendantOf(ancestor));
}

void Node::setComponent(Component* value) {
    if (attachment) {
        // The old component hears onExit() while it still has its owner; the new one gets its
        // owner before onEnter().
        if (running) attachment->onExit();
        attachment->owner = nullptr;
    }
    attachment = value;
    if (!attachment) return;
    attachment->owner = this;
    if (running) attachment->onEnter();
}

void Node::enterStage() {
    // Set before any callback, so a child added by one enters at once, and the loop's later call
    // to it returns here.
    if (std::exchange(running, true)) return;
    if (attachment) attachment->onEnter();
    // Walks a copy, because callbacks may change the list. A child that has left meanwhile is
    // skipped.
    for (Node* child : std::vector(childNodes)) {
        if (running && child->parentNode == this) child->enterStage();
    }
    if (running) onEnter();
}

void Node::exitStage() {
    // Cleared first, so a child added during the exit does not enter the stage.
    if (!std::exchange(running, false)) return;
    onExit();
    for (Node* child : std::vector(childNodes)) {
        if (child->parentNode == this) child->exitStage();
    }
    if (attachment) attachment->onExit();
}

// Ends what belongs to this node and all below it, but leaves the subtree joined together.
void Node::cleanUp() {
    stopAllActions();
    unscheduleAll();
    for (TouchListener* listener : touchListeners)
        listener->remove();
    life.end();
    for (Node* child : childNodes)
        child->cleanUp();
}

// --- Place ---

void Node::setPosition(Vec2 value) {
    change(nodePosition, value);
    // The component hears of each call, even one that leaves the position as it was.
    if (attachment) attachment->onNodePlaced();
}

void Node::setRotation(float degrees) {
    change(nodeRotation, degrees);
    if (attachment) attachment->onNodePlaced();
}

void Node::setSize(Size value) {
    if (value == nodeSize) return;
    change(nodeSize, value);
    onSizeChanged();
}

Rect Node::boundingBox() const {
    return toParent().apply(Rect{0, 0, width(), height()});
}

Rect Node::worldBoundingBox() const {
    return toWorld().apply(Rect{0, 0, width(), height()});
}

Transform Node::toParent() const {
    Transform transform{{nodeScale.x, 0}, {0, nodeScale.y}, {}};
    if (nodeRotation != 0) {
        const float radians = nodeRotation * std::numbers::pi_v<float> / 180;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        transform.xAxis = Vec2{cosine, -sine} * nodeScale.x;
        transform.yAxis = Vec2{sine, cosine} * nodeScale.y;
    }
    // The origin is still zero here, so apply() only scales and rotates the anchor. With size 100
    // by 50, anchor (0.5, 0.5), scale 2 and position (300, 200), the origin becomes (300, 200) -
    // (100, 50) = (200, 150).
    transform.origin = nodePosition - transform.apply(pointAt(nodeAnchor.x, nodeAnchor.y));
    return transform;
}

Transform Node::toWorld() const {
    return parentNode ? parentNode->toWorld() * toParent() : toParent();
}

bool Node::hitTest(Vec2 worldPoint) const {
    for (const Node* ancestor = parentNode; ancestor; ancestor = ancestor->parentNode) {
        if (ancestor->clipping && !ancestor->worldBoundingBox().contains(worldPoint)) return false;
    }
    // Tested in the node's own space, so a rotated node is hit by its true shape, not by its
    // upright bounds.
    return Rect{0, 0, width(), height()}.contains(toNodeSpace(worldPoint));
}

// --- Look ---

bool Node::isShown() const {
    return visible && (!parentNode || parentNode->isShown());
}

void Node::setOpacity(int value) {
    change(nodeOpacity, std::clamp(value, 0, 255));
}

void Node::markDirty() const {
    // Off the stage nothing is drawn: adding the node to the stage marks its new parent.
    if (running) director().markDirty();
}

std::span<const RefPtr<Node>> Node::childrenBehind() const {
    return std::span(childNodes).first(childNodes.size() - childrenInFront().size());
}

std::span<const RefPtr<Node>> Node::childrenInFront() const {
    // Relies on the sorting: z-orders -2, -1, 0, 3 split after the second. Both spans become
    // invalid when the child list changes.
    const auto front = std::ranges::find_if(childNodes, [](const Node* child) { return child->nodeZ >= 0; });
    return std::span(childNodes).subspan(static_cast<std::size_t>(front - childNodes.begin()));
}

std::vector<Node*> Node::inDrawingOrder(bool withInvisible) {
    std::vector<Node*> nodes;
    const auto collect = [&](const auto& self, Node& node) -> void {
        // Only visibility counts here; a node of opacity 0 stays in, though visit() skips it.
        if (!withInvisible && !node.visible) return;
        for (Node* child : node.childrenBehind()) {
            self(self, *child);
        }
        nodes.push_back(&node);
        for (Node* child : node.childrenInFront()) {
            self(self, *child);
        }
    };
    collect(collect, *this);
    return nodes;
}

void Node::visit(Canvas& canvas, const Transform& parentToWorld, float parentOpacity) {
    if (!isDrawn()) return;
    const Transform transform = parentToWorld * toParent();
    // Multiplies down the tree: opacity 51 is 0.2, and within a parent at 0.5 it gives 0.1.
    const float opacity = parentOpacity * static_cast<float>(nodeOpacity) / 255;

    const Rect outerClip = canvas.clip();
    // Intersecting means a nested clip can only narrow the outer one. It also applies to this
    // node's own draw().
    if (clipping) canvas.setClip(outerClip.intersection(transform.apply(Rect{0, 0, width(), height()})));
    for (Node* child : childrenBehind()) {
        child->visit(canvas, transform, opacity);
    }
    draw(canvas, transform, opacity);
    for (Node* child : childrenInFront()) {
        child->visit(canvas, transform, opacity);
    }
    // Gives the siblings that follow their clip back.
    canvas.setClip(outerClip);
}

// --- Time ---

Timeline& Node::ensureTimeline() {
    // Made on first need; elsewhere a null timeline counts as having no actions or schedules.
    if (!timeline) timeline = std::make_unique<Timeline>();
    return *timeline;
}

void Node::runAction(ActionPtr action, int actionTag) {
    ensureTimeline().run(std::move(action), actionTag);
}

void Node::stopActionsByTag(int actionTag) {
    if (timeline) timeline->stopActions(actionTag);
}

void Node::stopAllActions() {
    if (timeline) timeline->stopAllActions();
}

bool Node::hasActions() const {
    return timeline && timeline->hasActions();
}

void Node::schedule(std::string_view key, float interval, std::function<void(float)> callback) {
    ensureTimeline().schedule(key, interval, true, std::move(callback));
}

void Node::scheduleOnce(std::string_view key, float delay, std::function<void()> callback) {
    ensureTimeline().schedule(key, delay, false, [callback = std::move(callback)](float) { callback(); });
}

void Node::scheduleUpdate() {
    // The fixed key makes a second call replace the first, so update() does not run twice a frame.
    schedule(kUpdateKey, 0, [this](float seconds) { update(seconds); });
}

void Node::unschedule(std::string_view key) {
    if (timeline) timeline->unschedule(key);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::unscheduleAll() {
    if (timeline) timeline->unscheduleAll();
}

bool Node::isScheduled(std::string_view key) const {
    return timeline && timeline->isScheduled(key);
}

// --- Events ---

TouchListener* Node::addTouchListener() {
    auto* listener = make<TouchListener>();
    // A plain pointer back to the node, which is why the destructor removes the listeners.
    listener->node = this;
    touchListeners.emplace_back(listener);
    return listener;
}

TouchListener* Node::swallowTouches() {
    TouchListener* listener = addTouchListener();
    listener->swallows = true;
    return listener;
}

void Node::observe(std::string_view notification, std::function<void()> handler) {
    addObserver(notification, [handler = std::move(handler)](Ref*) { handler(); });
}

void Node::addObserver(std::string_view notification, std::function<void(Ref*)> handler) {
    // Bound to `life`, so cleanUp() ends the observer while detach() leaves it.
    notifications().addObserver(notification, life, std::move(handler));
}

}  // namespace engine
