/*
 * Turns events of the match into short texts, sounds and banners over the board. The announce
 * methods read the turns and the wording to choose a text, and most pass it through one filter
 * that drops empty texts and silences solo games. Passing messages stack up in a node of their
 * own, while the winner and powder banners go on the board's parent.
 */
#include "Match/Hud/Commentary.h"

#include <array>

#include "App/Commons.h"
#include "App/Resources.h"
#include "Match/Board/Table.h"
#include "Widgets/Labels.h"
#include "engine/core/Log.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr int kSmallestCombo = 2;
constexpr std::array kComboTexts{"Double!", "Triple!", "Amazing Shot!", "Divine!", "Once in a lifetime!"};
constexpr int kWinnerZ = 999;

}  // namespace

Commentary::Commentary(Node& board, const Turns& turns, bool solo, const Wording& wording)
    : board(board),
      messages(board.add(make<Node>(), board.pointAt(0.5f, 0.2f), Table::kTexts)),
      turns(turns),
      solo(solo),
      wording(wording) {}

void Commentary::announceColour() {
    const DiskType colour = turns.localPlayer().colour;
    // The new colour is stored even when nothing is shown, so a colour is announced on change
    // only: None to White speaks, White to White does not.
    if (std::exchange(announcedColour, colour) == colour || colour == DiskType::None) return;
    Commons::playSound(sounds::kTurnOver);
    showNotificationWithMsg(colour == DiskType::White ? "You are WHITE!" : "You are BLACK!");
}

void Commentary::queenPottedByThePlayer() {
    if (!solo) Commons::playSound(sounds::kTurnOver);
    showNotificationWithMsg(wording.queenCovered);
}

void Commentary::announceCombo() {
    log("potted Disk Count is %i", static_cast<int>(turns.currentPlayer().pottedThisTurn.size()));
    // The count less 2 is the index into the texts: two discs give 0, "Double!", and six give 4,
    // the last. One disc gives -1 and seven give 5, and both stay silent.
    const int combo = Rules::comboCount(turns.currentPlayer()) - kSmallestCombo;
    if (!coversMover() || combo < 0 || combo >= std::ssize(kComboTexts)) return;
    Commons::playSound(sounds::kMultiplePot);
    // Goes round the filter in showNotificationWithMsg, so combos appear in solo games as well.
    showAnimationDiskPotted(kComboTexts[combo]);
}

void Commentary::announceVerdict(const Verdict& verdict) {
    if (turns.isLocalPlayerTurn()) {
        // A queen still to be covered takes precedence over a foul. With neither, the message is
        // empty and nothing is shown.
        showNotificationWithMsg(verdict.queenToCover ? "Cover the Queen!"
                                                     : messageFor(verdict.announcedFoul));
    } else if (wording.coversOpponent && verdict.announcedFoul == Foul::StrikerPotted) {
        showNotificationWithMsg(messageFor(Foul::StrikerPotted));
    }
}

std::string_view Commentary::messageFor(Foul foul) const {
    switch (foul) {
        case Foul::WrongFirstContact:
            return turns.currentPlayer().colour == DiskType::Black ? "You needed to hit a Black piece"
                                                                   : "You needed to hit a White piece";
        case Foul::NothingOwnPotted: return wording.nothingOwnPotted;
        case Foul::QueenNotCovered: return "You didn't cover the queen";
        case Foul::QueenBeforeColour: return "You need to pot a piece first";
        case Foul::StrikerPotted: return "Striker sunk";
        case Foul::OpponentsLastPiece: return "You have potted the opponent Disk";
        default: return {};
    }
}

void Commentary::remindOfQueen() {
    if (coversMover() && Rules::mustPotQueenFirst(turns.currentPlayer(), turns.otherPlayer())) {
        showNotificationWithMsg("You need to pot the queen first");
    }
}

void Commentary::announceWinner(bool localPlayerWon) {
    Label* label =
        Label::create(std::string(localPlayerWon ? wording.localWin : wording.localLoss), kPlainFont, 100);
    label->setOutline(colors::kBlack, 3);
    label->setColor(colors::kBlack);
    // The board's position is given in its parent's coordinates, so there the label lands on the
    // board's own position.
    board.parent()->add(label, board.position(), kWinnerZ);
}

void Commentary::announcePowder() {
    if (!wording.powderBanner) return;
    Node& layer = *board.parent();
    Label* label =
        layer.add(makeLabel("Powder!", 100), layer.pointAt(0.5f, 1) + Vec2{0, 200}, Table::kEffects);
    label->setColor(kGold);
    // Both actions run at once: the text falls for 4 seconds, and fades from the second to the
    // third. Removal ends the longer one, so neither is cut short.
    label->runAction(act::sequence(act::moveTo(4, layer.pointAt(0.5f, 0)), act::removeSelf()));
    label->runAction(act::sequence(act::delay(2), act::fadeOut(1)));
}

void Commentary::showNotificationWithMsg(std::string_view text) {
    if (!solo && !text.empty()) showAnimationDiskPotted(text);
}

void Commentary::showAnimationDiskPotted(std::string_view text) {
    Label* label = makeLabel(std::string(text), 40);
    // One stroke can bring several texts. The earlier ones make room.
    for (Node* earlier : messages->children()) {
        earlier->setY(earlier->y() + label->height());
    }
    // Added after the others have moved up, so the new text keeps the lowest place. With labels 50
    // high, the first of three ends up 100 above the last.
    messages->addChild(label);
    label->setScale(0);
    // Each text lasts 1 + 2 + 1 = 4 seconds and then removes itself, which keeps the stack from
    // growing through the match.
    label->runAction(act::sequence(act::scaleTo(1, 1), act::delay(2), act::fadeOut(1), act::removeSelf()));
}
