#include "tools/src/soak/online/Contestant.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "App/ActivityIndicatorLayer.h"
#include "App/Counters.h"
#include "App/GameData.h"
#include "App/Keys.h"
#include "App/OpenMatches.h"
#include "App/RecordSync.h"
#include "App/RoomTable.h"
#include "Match/WinningScene.h"
#include "NetworkLogic/NetworkLogic.h"
#include "Online/PlayerSelectionScene.h"
#include "Popups/StrikerSelectionScene.h"
#include "Widgets/Dialog.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Label.h"
#include "engine/ui/MessageBox.h"
#include "tests/driver/BoardSetup.h"
#include "tests/driver/LivePlatform.h"
#include "tests/driver/MatchSetup.h"
#include "tools/src/soak/Soak.h"
#include "tools/src/soak/online/EndGames.h"
#include "tools/src/soak/online/Terms.h"

using namespace engine;

namespace soak::online {
namespace {

using Phase = BoardLayer::Phase;
using End = Part::End;

constexpr ScriptedPlayer::Habits kHabits{.wildStroke = 0.15, .timeOut = 0.04, .item = 0.1};
constexpr float kShopChance = 0.05f;
constexpr float kRematchChance = 0.6f;
constexpr float kImpatienceChance = 0.15f;
constexpr float kPatienceSeconds = 60;
/// Two of the longest waits between the game's tries.
constexpr auto kLongestRecordWait = std::chrono::seconds(60);
constexpr char kBack[] = "btn_back.png";
/// How far a drifting replay turns the striker, and how much it changes its speed, at most.
constexpr float kDriftRadians = 0.03f;
constexpr float kDriftSpeed = 0.08f;
constexpr std::uint32_t kDriftStream = 1;
/// A replay drifts only while each side has at least this many discs still to pot, so that no stroke can end
/// the game. The receiver's own report tells the relay which side its replay made the winner, and is not sent
/// again when the mover's result overrules it; a game that settles its match from the relay later would take
/// that word.
constexpr int kDriftWhileLeft = 4;
constexpr std::array kOutcomes{"keeps the turn", "passes the turn", "wins", "loses"};

template <class Screen>
bool isRunning() {
    return std::ranges::any_of(director().runningScene()->children(),
                               [](Node* layer) { return dynamic_cast<Screen*>(layer) != nullptr; });
}

bool isBusy() {
    return ActivityIndicatorLayer::getInstance()->isShown();
}

std::string describe(const ::Player& side) {
    std::string text = format("colour %i, queen %i/%i, potted", static_cast<int>(side.colour),
                              side.queenPending, side.queenCovered);
    for (const Piece piece : side.pottedInMatch) {
        text += format(" %i", piece.id);
    }
    return text;
}

SetUp setUpOf(const BoardLayer& board) {
    SetUp setUp;
    std::string facts =
        format("side %i to move; %s; %s; in play", board.turnOrder().currentSide,
               describe(board.turnOrder().playerOne).c_str(), describe(board.turnOrder().playerTwo).c_str());
    for (const auto& [id, position] : board.boardTable().layout()) {
        setUp.positions.at(id - 1) =
            board.turnOrder().localSide == 1 ? position : board.geometry().mirrored(position);
        facts += format(" %i", id);
    }
    setUp.facts.assign(facts);
    return setUp;
}

std::string idsOf(const std::vector<Piece>& pieces) {
    std::string text;
    for (const Piece piece : pieces) {
        text += format(" %i", piece.id);
    }
    return text.empty() ? " none" : text;
}

// What a board makes of a turn that ends with these records.
TurnVerdict verdictOf(Turns judged, int match, int turn, const std::string& stroke) {
    const ::Player& mover = judged.currentPlayer();
    const Fouls fouls = mover.fouls;
    const std::string potted = idsOf(mover.pottedThisTurn);
    const Verdict verdict = Rules::judgeTurn(judged.currentPlayer(), judged.otherPlayer());

    TurnVerdict told{.match = match, .turn = turn, .foul = static_cast<int>(fouls.code)};
    told.judgement.assign(format("side %i: foul %i%s, potted%s; %s, puts back%s", judged.currentSide,
                                 told.foul, fouls.strokeVoid ? " (void)" : "", potted.c_str(),
                                 kOutcomes.at(static_cast<int>(verdict.outcome)),
                                 idsOf(verdict.returned).c_str()));
    told.stroke.assign(stroke);
    return told;
}

// The joiner's board is the creator's turned through 180 degrees.
std::string describe(const BoardView& board, const Stroke& stroke) {
    const bool turned = board.turnOrder().localSide != 1;
    const Vec2 at = turned ? board.geometry().mirrored(stroke.strikerPosition) : stroke.strikerPosition;
    const Vec2 impulse = turned ? -stroke.impulse : stroke.impulse;
    return format("striker at (%.2f, %.2f), impulse (%.2f, %.2f)%s", at.x, at.y, impulse.x, impulse.y,
                  stroke.powder ? ", powder" : "");
}

bool isDecided(Turns trial) {
    return Rules::judgeTurn(trial.currentPlayer(), trial.otherPlayer())
        .winningSide(trial.currentSide)
        .has_value();
}

bool isAtLastDisc(const ::Player& side) {
    return std::ranges::count(side.pottedInMatch, side.colour, &Piece::type) >= kDisksPerColour - 1;
}

// The called-off message goes up in the frame that closes the board; a match that is still open waits for the
// relay's word.
End endOnMenu() {
    const MessageBox* message = MessageBox::current();
    if (message && message->text.starts_with("The match was called off")) return End::CalledOff;
    return openmatches::all().empty() ? End::Menu : End::Open;
}

// Messages wait their turn behind any that is showing, so the record tells what the settlement counted.
End endOnceSettled(const Contestant::Counts& before) {
    if (counters::get(keys::kGames) < before.games) return End::CalledOff;
    if (counters::get(keys::kWins) > before.wins) return End::Won;
    return counters::get(keys::kXp) > before.xp ? End::Lost : End::Menu;
}

End endOnResults() {
    const GameData& result = *GameData::getinstance();
    if (result.lastGameWinner != GameData::kLocalPlayerWon) return End::Lost;
    return result.opponentLeftGame ? End::WonByForfeit : End::Won;
}

}  // namespace

Contestant::Contestant(const Setup& setup, const TestBackend& backend, Exchange exchange)
    : setup(setup),
      backend(backend),
      exchange(std::move(exchange)),
      dice(setup.seed, 0),
      drift(setup.seed, kDriftStream),
      game({.screen = setup.screen, .seed = setup.seed, .dataFolder = folder.path(), .record = false}),
      player(game, setup.seed) {}

void Contestant::play() {
    search();
    const Lifetime sitting;
    game.everyFrame(sitting, [this] { watch(); });
    while (order != Order::Finish) {
        if (order == Order::Relaunch) {
            order = Order::CarryOn;
            game.kill();
        } else if (isPlaying()) {
            actOnBoard();
        } else if (status.moment == Moment::Results) {
            actOnResults();
        }
        game.step();
    }
    // The player stays at the menu until the backend has taken what the game kept for it while it could not.
    // The backend and its balancer keep real time, and so does the game meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + kLongestRecordWait;
    while (!RecordSync::instance().isIdle() && std::chrono::steady_clock::now() < deadline) {
        game.step();
        std::this_thread::sleep_for(std::chrono::microseconds(1'000'000 / kFramesPerSecond));
    }
    http().finishTransfers(std::chrono::seconds(60));
}

// --- Watching ---

void Contestant::watch() {
    status.moment = watchScreen();
    watchConnection();
    if (order == Order::Finish || game.frameCount() % kFramesPerStep != 0) return;
    require(game.missingResources().empty(), "a resource is missing");
    status.inRoom = NetworkLogic::getInstance()->getState() == State::InRoom;
    status.itemsUsed = 2 * kStartingItems - counters::get(keys::kPowder) - counters::get(keys::kBullseye);
    order = exchange(status);
}

void Contestant::watchConnection() {
    const State state = NetworkLogic::getInstance()->getState();
    const State before = std::exchange(lastState, state);
    if (!ScriptedPlayer::board()) return;
    status.drops += before == State::InRoom && state == State::Disconnected;
    status.rejoins += before != State::InRoom && state == State::InRoom;
    freeze = isBusy() ? freeze + 1.0f / kFramesPerSecond : 0;
    status.frozenSeconds += isBusy() ? 1.0f / kFramesPerSecond : 0;
    status.longestFreeze = std::max(status.longestFreeze, freeze);
}

Moment Contestant::watchScreen() {
    // The computer opponent has a soak of its own, so the player walks away before that match is charged.
    if (GameData::getinstance()->opponentIsBot) {
        if (status.moment != Moment::Gone) director().replaceScene(make<Scene>());
        return Moment::Gone;
    }
    if (isRunning<PlayerSelectionScene>()) return Moment::Searching;
    if (BoardLayer* board = ScriptedPlayer::board()) return watchBoard(*board);

    const bool results = isRunning<WinningScene>();
    if (isPlaying()) {
        status.parts[status.match].end = results ? endOnResults() : endOnMenu();
        // Only a game that its last turn decided has a verdict of that turn: not one that was left or
        // claimed.
        const End end = status.parts[status.match].end;
        if ((end == End::Won || end == End::Lost) && judged.turn == status.turn && isDecided(judged.turns)) {
            publishVerdict();
        }
        beforeSettling = {counters::get(keys::kGames), counters::get(keys::kWins), counters::get(keys::kXp)};
        // A board can be built and close in one frame, when the opponent's quit follows its toss.
        status.parts[status.match].started |= results;
    }
    if (status.match >= 0 && status.parts[status.match].end == End::Open) {
        if (!openmatches::all().empty()) return Moment::Settling;
        status.parts[status.match].end = endOnceSettled(beforeSettling);
        status.parts[status.match].settledLater = true;
    }
    return results ? Moment::Results : Moment::Gone;
}

Moment Contestant::watchBoard(BoardLayer& board) {
    if (!isPlaying()) {
        status.parts.at(++status.match).end = End::Playing;
        status.turn = -1;
    }
    if (board.isBuilt()) status.parts[status.match].started = true;
    startLate(board);
    if (board.isBuilt() && board.turnNumber() != status.turn) {
        // The last turn's verdict stands once the next turn has been set up from it.
        if (judged.turn == status.turn) publishVerdict();
        require(board.turnNumber() == ++status.turn, "a turn was skipped");
        require(matchsetup::countDisks(board) == kDiskCount, "the board and the panels do not hold 19 discs");
        status.setUp = setUpOf(board);
    }
    if (board.isBuilt()) {
        watchVerdict(board);
        driftReplay(board);
    }

    const bool wasAiming = std::exchange(lastPhase, board.phase()) == Phase::Aiming;
    switch (board.phase()) {
        case Phase::NotBuilt: return Moment::Toss;
        case Phase::Aiming: return Moment::Aiming;
        case Phase::Rolling:
            return isAtLastDisc(board.turnOrder().currentPlayer()) ? Moment::LastDiscRolling
                                                                   : Moment::Rolling;
        case Phase::BetweenTurns:
            status.timeOuts += wasAiming && board.isLocalPlayerTurn();
            return isDecided(board.turnOrder()) ? Moment::Decided : Moment::BetweenTurns;
        case Phase::Over: break;
    }
    return status.moment;
}

// In the first frame that sees the board built, before the player here can strike. The opponent's first
// stroke can reach this board in the frame that builds it, when the toss was held up on the line: its replay
// then runs on over the new position, and the mover's report puts the turn right.
void Contestant::startLate(BoardLayer& board) {
    if (!board.isBuilt() || board.turnNumber() != 0 || std::exchange(laidMatch, status.match) == status.match)
        return;
    endgames::lay(board, setup.caseSeed, status.match);
}

void Contestant::watchVerdict(const BoardLayer& board) {
    const std::pair turn{status.match, board.turnNumber()};
    if (std::exchange(watchedTurn, turn) != turn) {
        judged = {.turn = -1};
        stroke = "none, the time ran out";
    }
    if (board.phase() == Phase::Rolling) stroke = describe(board, board.lastStroke().stroke);
    if (board.phase() == Phase::BetweenTurns) judged = {board.turnOrder(), board.turnNumber()};
}

void Contestant::publishVerdict() {
    status.verdict = verdictOf(judged.turns, status.match, judged.turn, stroke);
    judged = {.turn = -1};
}

// Turns the striker a little and changes its speed, in the first frame of the replay.
void Contestant::driftReplay(BoardLayer& board) {
    if (board.phase() != Phase::Rolling || board.isLocalPlayerTurn()) return;
    const auto canEnd = [](const ::Player& side) {
        return std::ssize(side.pottedInMatch) > kDisksPerColour - kDriftWhileLeft;
    };
    if (canEnd(board.turnOrder().playerOne) || canEnd(board.turnOrder().playerTwo)) return;
    const std::pair turn{status.match, board.turnNumber()};
    if (std::exchange(driftedTurn, turn) == turn) return;
    if (!drift.chance(setup.driftShare)) return;
    engine::PhysicsBody& striker = BoardSetup(board).table().physics().striker();
    const Vec2 velocity = striker.velocity();
    const float angle = drift.between(-kDriftRadians, kDriftRadians);
    const float speed = drift.between(1 - kDriftSpeed, 1 + kDriftSpeed);
    striker.setVelocity(Vec2{velocity.x * std::cos(angle) - velocity.y * std::sin(angle),
                             velocity.x * std::sin(angle) + velocity.y * std::cos(angle)} *
                        speed);
    ++status.driftedReplays;
}

bool Contestant::isPlaying() const {
    return status.match >= 0 && status.parts[status.match].end == End::Playing;
}

// --- Acting ---

void Contestant::search() {
    config().backendBaseUrl = setup.backendUrl.empty() ? backend.url() : setup.backendUrl;
    const TestBackend::Account account =
        LivePlatform::signInWithoutJava(backend, {{keys::kCoins, kStartingCoins},
                                                  {keys::kWinStreak, kStartingStreak},
                                                  {keys::kTotalWinnings, 0},
                                                  {keys::kPowder, kStartingItems},
                                                  {keys::kBullseye, kStartingItems},
                                                  {keys::kUnlockedStrikers, "0,1,2"}});
    status.objectId.assign(account.objectId);
    config().relayAddress = setup.relayAddress;
    settings().setBool(keys::kPlayTutorial, false);
    RoomTable::choose(*RoomTable::find(setup.roomId));
    game.open(PlayerSelectionScene::createScene());
}

void Contestant::actOnBoard() {
    if (isBusy()) return;
    if (order == Order::Quit) return quit();
    if (!ScriptedPlayer::canPlay()) return;

    game.run(dice.between(0, 1));
    if (dice.chance(kShopChance)) changeStriker();
    if (ScriptedPlayer::canPlay()) {
        // The board may have been built since the last frame began.
        startLate(*ScriptedPlayer::board());
        const auto slip = endgames::slip(*ScriptedPlayer::board(), setup.caseSeed, status.match);
        if (slip) {
            std::ignore = player.play(*slip);
        } else {
            player.playTurn(kHabits);
        }
    }
    // This visit overlaps the stroke, the barrier or the opponent's turn.
    if (dice.chance(kShopChance)) changeStriker();
}

void Contestant::changeStriker() {
    const int before = StrikerCatalogue::selectedId();
    game.tapPicture("Striker_button.png");
    game.run(dice.between(0.5f, 3));
    game.tapPicture("btn_striker_standard.png");
    game.run(0.5f);
    game.tapText("Select");
    while (game.find<StrikerSelectionScene>()) {
        game.tapPicture(kBack);
        game.run(0.5f);
    }
    status.strikerChanges += StrikerCatalogue::selectedId() != before;
}

// The busy indicator may come up and take any of these touches. The caller then tries again.
void Contestant::quit() {
    if (!game.find<Dialog>()) {
        if (!game.shows("Leave")) game.tapPicture("menu_button.png");
        game.run(0.6f);
        game.tapText("Leave");
        return;
    }
    const Node* leave = game.findPicture("btn_leave.png");
    if (!leave) return;
    const Vec2 spot = leave->toWorldSpace(leave->centre());
    game.touchDown(spot);
    if (ScriptedPlayer::board()) status.parts[status.match].quit = true;
    game.touchUp(spot);
}

void Contestant::actOnResults() {
    const auto isOpen = [] { return isRunning<WinningScene>(); };
    game.run(dice.between(0.5f, 6));
    // The news of a new level holds up the buttons.
    while (isOpen() && game.find<Dialog>()) {
        game.tapPicture(kBack);
        game.run(0.5f);
    }
    if (status.match + 1 < kMaxMatches && dice.chance(kRematchChance) && game.tapText("Play Again")) {
        const float patience = dice.chance(kImpatienceChance) ? dice.between(0, 3) : kPatienceSeconds;
        std::ignore = game.runUntil([&] { return !isOpen() || !game.shows("Play Again"); }, patience);
    }
    if (isOpen()) game.tapPicture(kBack);
    while (isOpen()) {
        game.step();
    }
}

}  // namespace soak::online
