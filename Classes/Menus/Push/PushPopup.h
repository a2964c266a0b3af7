#pragma once

#include <string>

#include "engine/scene/Layer.h"

class Commons;

/// A strip at the top of the screen with a message and two answers. Only its buttons take touches. While
/// Commons holds it, it outlives its scene and can be put on another.
class PushPopup : public engine::Layer {
public:
    /// Makes this the pop-up of its kind that follows the player. An older one that is still unanswered waits
    /// under it for its turn.
    void hold();

protected:
    struct Style {
        /// Counted only while the pop-up is on a running scene.
        float delay;
        const char* acceptTitle;
        const char* acceptPicture;
        const char* rejectPicture;
        /// Where Commons holds a pop-up of this kind.
        engine::RefPtr<engine::Node> Commons::*holder;
    };

    PushPopup(const Style& style, const std::string& message);

    /// The pop-up closes afterwards.
    virtual void accept() = 0;

private:
    engine::RefPtr<engine::Node>& heldPopup() const;
    bool isWaiting() const;
    /// Commons holds it no more. The newest of its kind that waits takes its place.
    void letGo();
    void onExit() override;
    void callLoadUIAfterDelay(std::string message);
    void loadUI(const std::string& message);
    void onButtonPressed(bool accepted);

    const Style style;
};
