/*
 * Lays out the rules from a constant table as a scrolling column. The height of a heading is the
 * unit for the rest: the boxes of the longer paragraphs, the gap, and the total passed to stack().
 * Labels are added in table order, so a new rule needs only a new row with a fitting room.
 */
#include "Menus/Settings/RulesLayer.h"

#include "Widgets/Labels.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

// Marks a paragraph that gets no box of its own and keeps the label's natural size.
constexpr int kOneLine = 0;
/// The longest paragraph, by which the column is measured.
constexpr int kQueenRoom = 6;

struct Paragraph {
    /// Null for a further paragraph under the previous heading.
    const char* heading;
    const char* text;
    /// The height set aside for it, in headings.
    int room;
};

// The first row must have a heading, because the paragraph boxes are measured by the latest one.
// Rooms are set by hand: longer text needs a larger number, and a paragraph that outgrows the
// queen's must take over as the measure of the column.
constexpr Paragraph kRules[] = {
    {"Objective", "The objective of the game is to pocket all your pieces before your opponent.", 2},
    {"Break", "The player who breaks is randomly selected.", kOneLine},
    {"Color Assignment",
     "The color of the first piece that gets sunk gets assigned to the player responsible for sinking it. If "
     "a player sinks two pieces in the same go, the piece that went in first will determine color. The "
     "remaining color gets assigned to opponent player.",
     4},
    {"Game Play",
     "A shot can be taken in any direction at any valid piece and must be made within the time limit "
     "displayed. If you fail to make a shot within your time limit, the turn will go over.",
     3},
    {"Fouls",
     "- If you hit your opponents piece before your own, the turn goes over. If you pot your own piece after "
     "hitting your opponents, it will be called as a foul shot and turn goes over.",
     3},
    {nullptr,
     "- If you pot your striker, a foul will be called and a piece you have pocketed will be returned to the "
     "center of the board. The turn shall also go over.",
     3},
    {nullptr, "- Failure to cover the queen (see below for details).", kOneLine},
    {"The Queen",
     "The game can only be completed once a player has covered the queen (Red Piece). Covering the queen "
     "means potting the queen and then potting your piece straight after. Failure to do so returns the queen "
     "to the middle of the board. Until the queen has been covered, no one can win the game. The queen can "
     "not be the first or last piece to be potted.",
     kQueenRoom},
    {"Powder", "Remove friction and add speed to your game by powdering the board!", 2},
    {"Bullseye", "Want more accuracy on those tough shots? Use Bullseye to make the impossible possible.", 2},
};

}  // namespace

bool RulesLayer::init() {
    addFrame("RULES");
    Node* column = scrollView->content();
    float headingHeight = 0;
    for (const auto& [heading, text, room] : kRules) {
        // A row without a heading keeps the previous height, so the later foul paragraphs are
        // still measured by "Fouls".
        if (heading) headingHeight = column->add(makeLabel(heading, 50, 4), {})->height();
        Label* paragraph = column->add(makeLabel(text, 40), {});
        if (room == kOneLine) continue;
        paragraph->setAlignment(TextAlign::Left);
        // With a heading 60 high, a room of 2 gives a box 120 high.
        paragraph->setDimensions({0.85f * width(), static_cast<float>(room) * headingHeight});
    }
    const float gap = headingHeight / 4;
    // With a heading 60 high the gap is 15, and the first argument is 7.2 * 6 * 60 + 45 = 2637.
    stack(7.2f * kQueenRoom * headingHeight + 3 * gap, gap);
    return true;
}
