/*
 * Lays out the rules as one scrolling column of headings and paragraphs. The texts sit in a table,
 * and init() walks it from top to bottom, handing each label to addLine(), which hangs it under
 * the one before. Order in the table is therefore order on the screen.
 */
#include "Popups/Settings/RulesLayer.h"

#include "Widgets/Labels.h"

using namespace engine;

namespace {

// Wider than kLineGap, so that a heading stands closer to its own text than to the section above.
constexpr float kSectionGap = 36;
constexpr float kLineGap = 12;

struct Paragraph {
    /// Null for a further paragraph under the previous heading.
    const char* heading;
    // Never null, unlike the heading: a label is made from it for each entry.
    const char* text;
};

// To add a paragraph to a section, put an entry with a null heading directly after it, as the
// fouls do. Moved elsewhere, it would read as part of another section.
constexpr Paragraph kRules[] = {
    {"Objective", "The objective of the game is to pocket all your pieces before your opponent."},
    {"Break", "The player who breaks is randomly selected."},
    {"Color Assignment",
     "The color of the first piece that gets sunk gets assigned to the player responsible for sinking it. If "
     "a player sinks two pieces in the same go, the piece that went in first will determine color. The "
     "remaining color gets assigned to opponent player."},
    {"Game Play",
     "A shot can be taken in any direction at any valid piece and must be made within the time limit "
     "displayed. If you fail to make a shot within your time limit, the turn will go over."},
    {"Fouls",
     "- If you hit your opponents piece before your own, the turn goes over. If you pot your own piece after "
     "hitting your opponents, it will be called as a foul shot and turn goes over."},
    {nullptr,
     "- If you pot your striker, a foul will be called and a piece you have pocketed will be returned to the "
     "center of the board. The turn shall also go over."},
    {nullptr, "- Failure to cover the queen (see below for details)."},
    {"The Queen",
     "The game can only be completed once a player has covered the queen (Red Piece). Covering the queen "
     "means potting the queen and then potting your piece straight after. Failure to do so returns the queen "
     "to the middle of the board. Until the queen has been covered, no one can win the game. The queen can "
     "not be the first or last piece to be potted."},
    {"Powder", "Remove friction and add speed to your game by powdering the board!"},
    {"Bullseye", "Want more accuracy on those tough shots? Use Bullseye to make the impossible possible."},
};

}  // namespace

bool RulesLayer::init() {
    addFrame("RULES");
    for (const auto& [heading, text] : kRules) {
        if (heading) addLine(makeLabel(heading, 50, 4), kSectionGap)->setColor(kGold);
        Label* paragraph = makeLabel(text, 40);
        paragraph->setAlignment(TextAlign::Left);
        // The width has to be set before addLine(), which reads the label's height to place the
        // next line. A long text wraps at 82 percent of the popup's width and grows downwards; the
        // height of 0 leaves it free to do so.
        paragraph->setDimensions({0.82f * width(), 0});
        addLine(paragraph, kLineGap);
    }
    return true;
}
