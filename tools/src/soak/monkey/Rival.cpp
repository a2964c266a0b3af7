/*
 * Acts as the opponent over the relay. update() runs every frame: it first answers the events that
 * have arrived, then, while the game is in a room, rolls for moves of its own. answerSearch() is
 * called from outside, and brings the rival into the game's room. What it says about the board is
 * read from the game's own board and mirrored where it speaks from the other side.
 */
#include "tools/src/soak/monkey/Rival.h"

#include "App/Keys.h"
#include "Match/WinningScene.h"
#include "NetworkLogic/NetworkLogic.h"
#include "Online/BoardLayerMultiplayer.h"
#include "Online/PlayerSelectionSceneChellenge.h"
#include "Online/Waiting/Introduction.h"
#include "engine/platform/Settings.h"
#include "tests/driver/ScriptedPlayer.h"

using namespace engine;
using matchevents::kValueKey;

namespace {

// How many frames it takes, on average.
constexpr int kToToss = 20;
// Rolled once a frame, so a chance of one in 60 takes 60 frames on average.
constexpr int kToStrike = 60;
constexpr int kToAnswerRematch = 120;
constexpr int kToQuit = 1500;
constexpr int kToVanish = 10000;

constexpr float kHardestImpulse = 15000;

}  // namespace

Rival::Rival(Driver& game, TestRelay& network, std::string objectId, std::uint32_t seed)
    : game(game), peer(network.addPlayer()), id(std::move(objectId)), dice(seed, 2) {
    game.everyFrame(lifetime, [this] { update(); });
}

void Rival::answerSearch() {
    const NetworkLogic& logic = *NetworkLogic::getInstance();
    const bool searching = logic.getState() == State::InRoom && game.find<WaitingScene>();
    // The exchange remembers the search even when the roll declines it, so each search gets a
    // single roll, not one per call.
    if (std::exchange(searchAnswered, searching) || !searching || dice.oneIn(3)) return;

    const bool challenged = game.find<PlayerSelectionSceneChellenge>() != nullptr;
    // The peer may still be in the room of an earlier match.
    peer.leave();
    if (challenged) {
        // A challenge has a room of its own, named in the settings; any other search is met by
        // searching for the same kind of room.
        peer.join(settings().getString(keys::kRoomUniqueId));
    } else {
        peer.search(logic.matchRoomId);
    }
}

void Rival::update() {
    // Empties the list before going through it, so an event that arrives while one is being
    // answered waits for the next frame and can't disturb the loop.
    for (const RecordingClient::Event& event : std::exchange(peer.events, {})) {
        hear(event);
    }
    if (NetworkLogic::getInstance()->getState() != State::InRoom) return;
    if (const auto* board = dynamic_cast<BoardLayerMultiplayer*>(ScriptedPlayer::board())) play(*board);
    if (dice.oneIn(kToAnswerRematch) && game.find<WinningScene>())
        peer.send(EventCode::kPlayAgain, relay::Table().put(kValueKey, !dice.oneIn(4)));
    if (dice.oneIn(kToVanish)) peer.disconnect();
}

void Rival::hear(const RecordingClient::Event& event) {
    const auto code = static_cast<EventCode>(event.code);
    const BoardLayer* board = ScriptedPlayer::board();
    if (code == EventCode::kOpponentId) peer.send(code, Introduction{id, true}.toTable());
    if (code == EventCode::kSwitchTurn && board && board->isBuilt()) confirmTurn(*board, event.content);
}

void Rival::play(const BoardLayer& board) {
    if (dice.oneIn(kToQuit)) return peer.send(EventCode::kPlayerQuit, relay::Table().put(kValueKey, true));

    if (board.phase() == BoardLayer::Phase::NotBuilt && dice.oneIn(kToToss))
        peer.send(EventCode::kTossValue, relay::Table().put(kValueKey, dice.below(2)));

    // Strikes only while the game waits for the rival's stroke.
    if (board.phase() == BoardLayer::Phase::Aiming && !board.isLocalPlayerTurn() && dice.oneIn(kToStrike)) {
        const BoardGeometry& geometry = board.geometry();
        const Vec2 start = geometry.mirrored(board.strikerPosition());
        // Sideways the impulse goes either way, from -15000 to 15000; the other part is never
        // negative.
        const Vec2 impulse{dice.between(-1, 1) * kHardestImpulse, dice.between(0, 1) * kHardestImpulse};
        send(EventCode::kImpulseValue, board, matchevents::writeStroke({start, impulse}, geometry));
    }
}

void Rival::confirmTurn(const BoardLayer& board, const relay::Table& report) {
    // A report on any other turn than the board's present one gets no answer.
    if (report.get<int>(TurnChannel::kTurnKey) != board.turnNumber()) return;
    const BoardGeometry& geometry = board.geometry();
    matchevents::TurnReport answer{.afterStroke = matchevents::readReport(report).afterStroke};
    // After the rival's own turn it also has to state the result. That is taken from the game's
    // board, so the positions are turned to the rival's side first.
    if (!board.isLocalPlayerTurn()) {
        answer.result = TurnResult::of(board.boardTable().physics(), board.turnOrder().currentPlayer());
        for (Vec2& position : answer.result->positions) {
            position = geometry.mirrored(position);
        }
    }
    send(EventCode::kSwitchTurn, board, matchevents::writeReport(answer, geometry));
}

void Rival::send(EventCode code, const BoardLayer& board, relay::Table content) {
    // Stamps each message with the turn it belongs to, under the key that confirmTurn() checks in
    // the game's reports.
    peer.send(code, content.put(TurnChannel::kTurnKey, board.turnNumber()));
}
