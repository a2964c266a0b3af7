#pragma once

#include "engine/scene/Keyboard.h"
#include "engine/scene/Layer.h"

namespace engine {

/// A modal message with an "OK" button. It lies over the running scene and stays through a change of scene;
/// the game goes on behind it. Enter and Escape close it too.
class MessageBox : public Layer, public KeyboardTarget {
public:
    struct Style {
        std::string panelPicture;
        std::string buttonPicture;
        std::string font;
    };

    /// The application sets this once, at launch.
    static void setStyle(Style style);

    /// Further messages wait their turn. One that is already showing or waiting is not shown twice.
    static void show(std::string text, std::string title);

    /// The box that is showing, or null.
    static MessageBox* current();

    MessageBox(std::string text, std::string title);

    const std::string text;
    const std::string title;

private:
    void present();
    void dismiss();

    void onExit() override;
    void onText(std::string_view) override {}
    void onKey(Key key) override;
    void onFocusLost() override {}
};

}  // namespace engine
