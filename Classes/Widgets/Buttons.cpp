/*
 * Builds buttons in layers: the titled and the back button go through makeButton(), and that
 * through setClickAction(), so all buttons made here click before they act.
 */
#include "Widgets/Buttons.h"

#include "App/Commons.h"
#include "App/LanguageManager.h"
#include "App/Resources.h"

using namespace engine;

void setClickAction(Button& button, std::function<void()> onClick) {
    button.onClick([onClick = std::move(onClick)] {
        Commons::playClickSound();
        // Kept last, because the action may close the screen that holds the button, and this
        // function with it.
        onClick();
    });
}

Button* makeButton(std::string picture, std::function<void()> onClick) {
    // The empty second argument means that no pressed picture is named.
    return makeButton(std::move(picture), {}, std::move(onClick));
}

Button* makeButton(std::string picture, std::string pressedPicture, std::function<void()> onClick) {
    Button* button = Button::create(std::move(picture), std::move(pressedPicture));
    setClickAction(*button, std::move(onClick));
    return button;
}

Button* makeTitledButton(std::string picture, const std::string& title, float fontSize,
                         std::function<void()> onClick) {
    Button* button = makeButton(std::move(picture), std::move(onClick));
    button->setTitle(LanguageManager::getString(title), kGameFont, fontSize);
    return button;
}

Button* makeBackButton(std::function<void()> onClick) {
    return makeButton("btn_back.png", std::move(onClick));
}
