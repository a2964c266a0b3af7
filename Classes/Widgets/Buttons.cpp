#include "Widgets/Buttons.h"

#include "App/Commons.h"
#include "App/LanguageManager.h"
#include "App/Resources.h"

using namespace engine;

Button* makeButton(std::string picture, std::function<void()> onClick) {
    Button* button = Button::create(std::move(picture));
    button->onClick([onClick = std::move(onClick)] {
        Commons::playClickSound();
        onClick();
    });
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
