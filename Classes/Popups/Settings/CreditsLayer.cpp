/*
 * Lists the credits in a scrolling text popup, one label to a line, in the order of the array.
 */
#include "Popups/Settings/CreditsLayer.h"

#include "Widgets/Labels.h"

using namespace engine;

namespace {

constexpr const char* kCreditLines[] = {
    "Game, art and sound: the Brimstall project",
    "Window, input and drawing: SDL2",
    "Pictures: SDL2_image and librsvg",
    "Text: SDL2_ttf",
    "Audio: SDL2_mixer",
    "Physics: Chipmunk2D",
    "Online play: ENet",
    "Web requests: libcurl and cJSON",
    "Accounts: Parse Server and PostgreSQL",
    "Platform services: OpenJDK",
    "Font: Lilita One",
    "Font: Liberation Sans",
};

}  // namespace

bool CreditsLayer::init() {
    addFrame("CREDITS");
    for (const char* line : kCreditLines) {
        Label* label = makeLabel(line, 50);
        // The gap is a quarter of the label's own height, so it follows the font size; addLine()
        // ignores it for the first line.
        addLine(label, label->height() / 4);
    }
    return true;
}
