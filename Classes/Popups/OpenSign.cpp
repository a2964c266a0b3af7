/*
 * Swaps the sign between its dark and glowing pictures every half second, beginning with the dark
 * one, so a full blink takes one second.
 */
#include "Popups/OpenSign.h"

#include "Widgets/PopupFrame.h"

namespace {
constexpr const char* kDark = "text_storeopen.png";
constexpr const char* kGlowing = "text_storeopen_glow.png";
}  // namespace

void OpenSign::addTo(PopupFrame& frame) {
    frame.place(engine::make<OpenSign>(), 0.5f, 0.1f);
}

OpenSign::OpenSign() : Sprite(kDark) {
    schedule("animateImage", 0.5f, [this](float) { animateImage(); });
}

void OpenSign::animateImage() {
    glowShown = !glowShown;
    setTexture(glowShown ? kGlowing : kDark);
}
