/*
 * Builds the outlined labels in the game's font; the left and right variants start from
 * makeLabel() and change the anchor alone, so font and outline are set in one place.
 */
#include "Widgets/Labels.h"

#include "App/Resources.h"

using namespace engine;

Label* makeLabel(std::string text, float fontSize, int outline) {
    Label* label = Label::create(std::move(text), kGameFont, fontSize);
    label->setOutline(colors::kBlack, outline);
    return label;
}

Label* makeLeftLabel(std::string text, float fontSize, int outline) {
    Label* label = makeLabel(std::move(text), fontSize, outline);
    label->setAnchor(kAnchorLeft);
    return label;
}

Label* makeRightLabel(std::string text, float fontSize, int outline) {
    Label* label = makeLabel(std::move(text), fontSize, outline);
    label->setAnchor(kAnchorRight);
    return label;
}
