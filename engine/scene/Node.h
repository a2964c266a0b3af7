#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Action.h"
#include "engine/scene/Touch.h"

namespace engine {

class Canvas;
class Component;
class Timeline;

/// An element of the scene tree. A parent owns its children; a child's position counts from the parent's
/// bottom-left corner.
///
/// Actions and schedules run only while the node is on the stage. Together with its touch listeners,
/// observers and pending HTTP answers they end when the node is removed or its scene is replaced. A node may
/// be removed from inside any of its callbacks: it stays valid until the end of the frame.
class Node : public Ref {
public:
    static constexpr int kNoTag = -1;

    Node();
    ~Node() override;

    /// The second phase of create<T>(). A subclass hides it with its own, with any arguments.
    bool init() { return true; }

    // --- Tree ---

    /// Children are drawn by rising z-order, then in the order added; those below 0 behind their parent.
    /// A child that has another parent moves here, and keeps its actions, schedules and listeners.
    void addChild(Node* child, int z = 0);
    /// Places the child, adds it and hands it back.
    template <class T>
    T* add(T* child, Vec2 position, int z = 0) {
        child->setPosition(position);
        addChild(child, z);
        return child;
    }
    /// Does nothing without a parent.
    void removeFromParent();
    void removeAllChildren();
    /// Lets this node leave its parent with its actions, schedules and listeners kept, to be added elsewhere.
    void detach();

    Node* parent() const { return parentNode; }
    /// In drawing order.
    const std::vector<RefPtr<Node>>& children() const { return childNodes; }
    /// The children drawn before the node itself, those of a z-order below 0, and those drawn after it.
    std::span<const RefPtr<Node>> childrenBehind() const;
    std::span<const RefPtr<Node>> childrenInFront() const;
    /// It and every node below it, in drawing order. Without `withInvisible`, a node that is not visible is
    /// left out with all below it.
    std::vector<Node*> inDrawingOrder(bool withInvisible = true);
    /// The first direct child of that name, when it is a T.
    template <class T = Node>
    T* childByName(std::string_view childName) const {
        return dynamic_cast<T*>(findChild(childName));
    }
    bool isDescendantOf(const Node& ancestor) const;
    /// True from onEnter() to onExit().
    bool isRunning() const { return running; }

    int tag() const { return nodeTag; }
    void setTag(int value) { nodeTag = value; }
    const std::string& name() const { return nodeName; }
    void setName(std::string value) { nodeName = std::move(value); }
    int zOrder() const { return nodeZ; }
    void setZOrder(int z);

    Component* component() const { return attachment; }
    void setComponent(Component* value);

    // --- Place ---

    /// Where the anchor lies in the parent's space.
    Vec2 position() const { return nodePosition; }
    float x() const { return nodePosition.x; }
    float y() const { return nodePosition.y; }
    void setPosition(Vec2 value);
    void setX(float value) { setPosition({value, y()}); }
    void setY(float value) { setPosition({x(), value}); }

    /// The point about which the node is placed, scaled and rotated, in fractions of its size.
    Vec2 anchor() const { return nodeAnchor; }
    void setAnchor(Vec2 value) { change(nodeAnchor, value); }

    /// Degrees, clockwise.
    float rotation() const { return nodeRotation; }
    void setRotation(float degrees);

    float scaleX() const { return nodeScale.x; }
    float scaleY() const { return nodeScale.y; }
    void setScale(float value) { change(nodeScale, {value, value}); }
    void setScaleX(float value) { change(nodeScale, {value, nodeScale.y}); }
    void setScaleY(float value) { change(nodeScale, {nodeScale.x, value}); }

    /// Before scale and rotation.
    Size size() const { return nodeSize; }
    float width() const { return nodeSize.width; }
    float height() const { return nodeSize.height; }
    void setSize(Size value);
    /// The point at these fractions of the node's own size: where a child is placed on it.
    Vec2 pointAt(float fractionX, float fractionY) const { return nodeSize.at(fractionX, fractionY); }
    Vec2 centre() const { return nodeSize.centre(); }

    /// In the parent's space, with scale and rotation.
    Rect boundingBox() const;
    Rect worldBoundingBox() const;
    Transform toParent() const;
    Transform toWorld() const;
    Vec2 toWorldSpace(Vec2 point) const { return toWorld().apply(point); }
    Vec2 toNodeSpace(Vec2 worldPoint) const { return toWorld().inverse().apply(worldPoint); }
    /// Whether the world point lies on this node, and is not clipped away by an ancestor.
    bool hitTest(Vec2 worldPoint) const;

    // --- Look ---

    bool isVisible() const { return visible; }
    void setVisible(bool value) { change(visible, value); }
    /// Visible, and so is every ancestor. What takes touches needs no more: one that fades in takes them at
    /// once.
    bool isShown() const;
    /// Whether it and its children are drawn: visible and not wholly transparent.
    bool isDrawn() const { return visible && nodeOpacity != 0; }

    /// From 0 to 255. It also applies to the children.
    int opacity() const { return nodeOpacity; }
    void setOpacity(int value);

    /// Multiplies what the node itself draws, not its children. The alpha is ignored.
    Color color() const { return nodeColor; }
    void setColor(Color value) { change(nodeColor, value); }

    /// Cuts the children off at this node's upright bounds, for drawing and for hitTest().
    bool clipsChildren() const { return clipping; }
    void setClipsChildren(bool value) { change(clipping, value); }

    /// Draws this node and all below it. `parentOpacity` runs from 0 to 1.
    void visit(Canvas& canvas, const Transform& parentToWorld, float parentOpacity);

    // --- Time ---

    void runAction(ActionPtr action, int actionTag = kNoTag);
    void stopActionsByTag(int actionTag);
    void stopAllActions();
    bool hasActions() const;

    /// Calls back every `interval` seconds with the time since the previous call: at most once a frame,
    /// and the time left over is dropped. A schedule replaces an earlier one with the same key.
    void schedule(std::string_view key, float interval, std::function<void(float)> callback);
    void scheduleOnce(std::string_view key, float delay, std::function<void()> callback);
    /// Calls update() every frame.
    void scheduleUpdate();
    void unschedule(std::string_view key);
    void unscheduleUpdate();
    void unscheduleAll();
    bool isScheduled(std::string_view key) const;

    /// Holds the actions, schedules and touch listeners of this node, but not those of its children.
    void pause() { paused = true; }
    void resume() { paused = false; }
    bool isPaused() const { return paused; }

    // --- Events ---

    /// A new listener that takes its turn by this node's place in the scene. The node owns it.
    TouchListener* addTouchListener();
    /// Keeps every touch, and the wheel, from whatever lies behind this node.
    TouchListener* swallowTouches();

    /// Observes a notification, with a handler that takes no argument.
    void observe(std::string_view notification, std::function<void()> handler);
    /// Observes a notification. The handler gets null when the object is absent or is not a T.
    template <class T>
    void observe(std::string_view notification, std::type_identity_t<std::function<void(T*)>> handler) {
        addObserver(notification,
                    [handler = std::move(handler)](Ref* object) { handler(dynamic_cast<T*>(object)); });
    }

    /// For callbacks that must end with this node, such as HTTP answers.
    const Lifetime& lifetime() const { return life; }

protected:
    /// The node has come onto the stage, after its children. An override need not call this one.
    virtual void onEnter() {}
    /// The node is about to leave the stage, before its children. An override need not call this one.
    virtual void onExit() {}
    virtual void update(float /*seconds*/) {}
    virtual void onSizeChanged() {}
    /// Draws the node's own content, in its own space. `opacity` runs from 0 to 1.
    virtual void draw(Canvas& /*canvas*/, const Transform& /*toWorld*/, float /*opacity*/) {}

    /// What the node draws has changed, so the screen is drawn again; see Director::revision(). Every setter
    /// of a node's look calls this, and so must a subclass for whatever its draw() reads.
    void markDirty() const;
    /// Stores the value, and marks the node dirty when it is a new one.
    template <class T>
    void change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        markDirty();
    }

private:
    friend class Component;
    friend class Director;
    friend class TouchDispatcher;

    void enterStage();
    void exitStage();
    void cleanUp();
    void insertChild(RefPtr<Node> child);
    Node* findChild(std::string_view childName) const;
    void addObserver(std::string_view notification, std::function<void(Ref*)> handler);
    Timeline& ensureTimeline();

    Node* parentNode = nullptr;
    std::vector<RefPtr<Node>> childNodes;
    std::vector<RefPtr<TouchListener>> touchListeners;
    std::unique_ptr<Timeline> timeline;
    RefPtr<Component> attachment;
    Lifetime life;

    std::string nodeName;
    Vec2 nodePosition;
    Vec2 nodeAnchor;
    Vec2 nodeScale{1, 1};
    Size nodeSize;
    float nodeRotation = 0;
    int nodeTag = kNoTag;
    int nodeZ = 0;
    int nodeOpacity = 255;
    Color nodeColor;
    bool visible = true;
    bool clipping = false;
    bool running = false;
    bool paused = false;
};

}  // namespace engine
