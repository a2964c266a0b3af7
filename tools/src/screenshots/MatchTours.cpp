/*
 * Drives the whole game through its kinds of match and saves a named picture at each stop, waiting
 * for a text or image on the screen before it goes on. The tours at the end sign in, open a scene
 * and act through a ScriptedPlayer, while the helpers above them cover steps that several share.
 * In the online tours a ScriptedPeer on a TestRelay takes the rival's part, and its messages must
 * come in the game's order: introduction, toss, then strokes and reports. The helpers read the
 * running board afresh at each call, so those that use it need a match on the screen.
 */
#include "App/GameData.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LevelTable.h"
#include "App/RoomTable.h"
#include "App/SHUtils.h"
#include "Match/GamePlay.h"
#include "Match/Tutorial/BoardLayerTutorial.h"
#include "Match/WinningScene.h"
#include "Online/Board/MatchEvents.h"
#include "Online/Board/TurnChannel.h"
#include "Online/PlayerSelectionSceneChellenge.h"
#include "Online/Waiting/Introduction.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tests/driver/TestRelay.h"
#include "tools/src/screenshots/Tour.h"

using namespace engine;

namespace {

constexpr char kInMatch[] = "menu_button.png";
constexpr int kRoom = 2;

// Dereferences without a check, so call it only while a match scene runs; winOnlineMatch tests the
// pointer itself because the board can go away.
BoardLayer& board() {
    return *ScriptedPlayer::board();
}

void awaitOwnTurn(Tour& tour) {
    tour.await("the player's turn", ScriptedPlayer::canPlay, 600);
}

// Stops short of the pull, so the turn stays open and the aim can be photographed.
void lineUpBestShot(ScriptedPlayer& player) {
    const ScriptedPlayer::Plan plan = player.bestPlan();
    Tour::require(player.placeStriker(plan.strikerX) && player.aimAlong(plan.heading), "aim");
}

void openRoomChooser(Tour& tour) {
    tour.openMenu();
    tour.press("btn_brimstall.png");
    tour.game.run(2);
}

// Positive counts move towards later rooms. The wheel takes the opposite sign: 6 cards on is a
// wheel of -6.
void scrollRooms(Tour& tour, int cards) {
    tour.game.wheel(visibleSize().centre(), static_cast<float>(-cards));
    tour.game.run(3);
}

// Enters whichever card is in the middle, so any scrolling must have come to rest first.
void enterCentreRoom(Tour& tour) {
    tour.game.tap(visibleSize().centre());
}

/// Takes the peer through the waiting scene, as that rival.
void introduceRival(Tour& tour, ScriptedPeer& peer, std::string_view name = {}) {
    // The game's own introduction must have reached the peer before the peer answers with its own.
    tour.await("the opponent", [&] { return !peer.received(EventCode::kOpponentId).empty(); });
    peer.send(EventCode::kOpponentId, Introduction{rivalId(tour.platform.backend, name), true}.toTable());
    tour.game.run(2);
}

/// As the peer's board sends what the match cannot go on without: stamped, and kept by the room, where the
/// referee follows it.
void sendKept(ScriptedPeer& peer, EventCode code, relay::Table content, int turn) {
    // The match number is fixed at 0 and only the turn varies, so this suits the first match in a
    // room.
    peer.send(code, content.put(TurnChannel::kMatchKey, 0).put(TurnChannel::kTurnKey, turn), true);
}

/// The peer has made the room, and tosses itself the break.
void startOnlineMatch(Tour& tour, ScriptedPeer& peer) {
    // The toss is sent only once the match scene is up, and carries turn 0.
    tour.await(kInMatch);
    sendKept(peer, EventCode::kTossValue, relay::Table().put(1, 0), 0);
    tour.game.run(4);
}

// Takes the turn number from the player's board at the moment of the call, so send the report
// before that board moves on to the next turn.
void sendReport(ScriptedPeer& peer, const matchevents::TurnReport& report) {
    sendKept(peer, EventCode::kSwitchTurn, matchevents::writeReport(report, board().geometry()),
             board().turnNumber());
}

/// The peer lets its time run out, and then only nudges its striker, while the player plays the match out.
void winOnlineMatch(Tour& tour, ScriptedPeer& peer) {
    // The layout as the peer sees it: each disc is mirrored, because the peer sits at the other
    // side of the board.
    TurnResult untouched;
    for (const Table::PlacedDisk& disk : board().boardTable().layout())
        untouched.positions.push_back(board().geometry().mirrored(disk.position));
    // No stroke was made, so the report says so and leaves the discs where they lay; the turn then
    // passes to the player.
    sendReport(peer, {.afterStroke = false, .result = untouched});
    awaitOwnTurn(tour);

    ScriptedPlayer player(tour.game);
    const BoardGeometry& geometry = board().geometry();
    const Stroke nudge{{geometry.board.width / 2, geometry.baselineY(Seat::Lower)}, {0, 100}, {}, false};
    // The last turn the peer has answered. Without it the loop would send the same messages again
    // on every frame of that turn; -1 stands for none yet.
    int reported = -1;
    const auto over = [] { return !ScriptedPlayer::board() || board().phase() == BoardLayer::Phase::Over; };
    // 60 * 60 * 30 is 108,000 frames, half an hour of play at 60 frames a second, so a match that
    // never ends cannot hang the tour.
    for (int frames = 0; !over() && frames < 60 * 60 * 30; ++frames) {
        const int turn = board().turnNumber();
        if (ScriptedPlayer::canPlay()) {
            player.playTurn();
        } else if (turn != reported && board().isLocalPlayerTurn()) {
            // The player's turn, but no longer playable: the peer reports on that stroke too,
            // once, as a real opponent's board would.
            reported = turn;
            sendReport(peer, {.afterStroke = true});
        } else if (turn != reported && board().phase() == BoardLayer::Phase::Aiming) {
            // The peer's own turn: the stroke goes first and its report after it, both under the
            // same turn number.
            reported = turn;
            sendKept(peer, EventCode::kImpulseValue, matchevents::writeStroke(nudge, geometry), turn);
            sendReport(peer, {.afterStroke = true, .result = untouched});
        }
        tour.game.step();
    }
    tour.await("Free Coins");
}

/// One that pots nothing brings a notice of its own.
void playEmptyBreak(Tour& tour, ScriptedPlayer& player) {
    constexpr char kNotice[] = "Colours are unassigned until the first disc is potted";
    player.pull(0.6f);
    tour.await(kNotice);
    tour.save("colour-notice", kNotice);
}

void tourMatchPopups(Tour& tour) {
    // Goes through the popups and back to the running match. Keep Playing closes the sub-menu as
    // well, which is why the menu button is pressed again before Settings.
    tour.press(kInMatch);
    tour.save("sub-menu", "Close");
    tour.press("Leave");
    tour.save("leave", "Keep Playing");
    tour.press("Keep Playing");
    tour.press(kInMatch);
    tour.press("Settings");
    tour.save("settings", "SETTiNGS");
    tour.goBack();
    tour.press("Striker_button.png");
    tour.save("striker-shop", "STRIKERS");
    tour.goBack();
}

}  // namespace

void tourTutorial(Tour& tour) {
    using enum BoardLayerTutorial::Step;
    tour.signInRegular();
    tour.game.open(GamePlay::createScene(GameType::Tutorial, 0));
    ScriptedPlayer player(tour.game);
    // Each step must be seen with exactly its number before its picture is taken. Steps with no
    // action below are left to pass by themselves, and the next wait picks up the change.
    for (int step = kPlace; step <= kDone; ++step) {
        const std::string name = format("step-%i", step);
        tour.await(name, [&] { return tour.game.find<BoardLayerTutorial>()->step() == step; });
        tour.game.run(1.5f);
        tour.save(name, kInMatch);
        if (step == kPlace) player.placeStriker(500);
        if (step == kAim) player.aimAlong(1.45);
        if (step == kBreak) playEmptyBreak(tour, player);
        if (step == kBullseye) player.useBullseye();
        if (step == kPowder) player.usePowder();
    }
    tour.await("Start a real game!");
    tour.game.run(1);
    tour.save("complete", "Start a real game!");
}

void tourTimedGame(Tour& tour) {
    tour.signInRegular();
    tour.openMenu();
    tour.press("btn_singleplayer.png");
    // Short enough that the count-down still stands at 3.
    tour.game.run(0.5f);
    tour.save("count-down", "3");
    awaitOwnTurn(tour);
    ScriptedPlayer player(tour.game);
    // Four turns, each followed by a wait for the next, so that the picture shows a game under way
    // with the striker back in hand. After it nobody plays, and the clock runs out.
    for (int turn = 0; turn < 4; ++turn) {
        player.playTurn();
        awaitOwnTurn(tour);
    }
    tour.game.run(0.5f);
    tour.save("playing", kInMatch);
    tour.await("Play again", 600);
    tour.save("time-up", "Game over!");
}

void tourComputerMatch(Tour& tour) {
    // No peer is added to this relay, so the search finds nobody and the computer takes the
    // opponent's place.
    const TestRelay relay(tour.game);
    tour.signInRegular();
    openRoomChooser(tour);
    tour.save("rooms-first", "room0.png");
    scrollRooms(tour, 6);
    tour.save("rooms-last", "room6.png");
    // From room 6 this is 2 - 6 = -4 cards, back to room 2, which is then in the middle for the
    // tap.
    scrollRooms(tour, kRoom - 6);
    tour.save("rooms", "room2.png");
    enterCentreRoom(tour);
    tour.game.run(2);
    tour.save("searching", "Waiting...");

    tour.await(kInMatch);
    ScriptedPlayer player(tour.game);
    // Both sides' pots count towards the 14, so the number of turns played here varies.
    while (board().pieces().size() > 14) {
        awaitOwnTurn(tour);
        player.playTurn();
    }
    awaitOwnTurn(tour);
    // The striker is aimed but not released, so the bullseye and the powder below are used within
    // this same turn.
    lineUpBestShot(player);
    tour.game.run(3);
    tour.save("aim", kInMatch);
    Tour::require(player.useBullseye(), "use a bullseye");
    tour.game.run(0.5f);
    tour.save("bullseye", "bulleye_activate.png");
    tour.game.run(3);
    Tour::require(player.usePowder(), "use the powder");
    tour.game.run(1.5f);
    tour.save("powder", kInMatch);
    tour.game.run(3);
    tourMatchPopups(tour);

    // A black disc in the way of a foul, and too many white ones for the computer to pot by accident.
    constexpr Table::PlacedDisk kBlack{11, {400, 500}};
    matchsetup::arrange(board(),
                        {kBlack, {2, {900, 600}}, {3, {950, 450}}, {4, {700, 650}}, {5, {780, 380}}});
    // The order matters: the striker is placed, then aimed from there, then pulled, and the first
    // step that fails ends the tour's attempt.
    Tour::require(player.placeStriker(540) && player.aimAt(kBlack.position) && player.pull(0.2f),
                  "play a foul");
    tour.await("You needed to hit a White piece");
    tour.game.run(1);
    tour.save("commentary", "You needed to hit a White piece");
    Tour::require(player.playMatch({.timeOut = 1}), "lose the match");
    tour.await("Free Coins");
    tour.game.run(2);
    tour.save("loss", "You Lose");
    tour.game.run(4);
    tour.save("no-rematch", "I can't play right now");
}

// The peer opens its room before the player searches, at the player's own level, so that the
// search meets it. It is room 0, the card in the middle of a freshly opened chooser, hence no
// scrolling.
void tourOnlineMatch(Tour& tour) {
    TestRelay relay(tour.game);
    tour.signInRegular();
    ScriptedPeer& peer = relay.addPlayer();
    Tour::require(peer.host(0, LevelTable::playerLevel().number), "open a room");
    openRoomChooser(tour);
    enterCentreRoom(tour);
    introduceRival(tour, peer);
    tour.save("opponent-found", "VS");
    startOnlineMatch(tour, peer);
    tour.save("opponents-turn", kInMatch);
    // The peer has sent nothing since the toss, and that silence brings the notice. It has to be
    // photographed before winOnlineMatch sends the first report.
    tour.await("Just a second, opponents network is slow");
    tour.save("waiting", kInMatch);

    winOnlineMatch(tour, peer);
    tour.game.run(2);
    tour.save("win", "You Win!");
    peer.send(EventCode::kPlayAgain, relay::Table().put(1, true));
    tour.game.run(6);
    tour.save("rematch-offer", "I want to play again");
}

void tourNames(Tour& tour) {
    // Each as the player's own name and the opponent's, shortened as a login and the waiting scene do.
    const std::pair<const char*, const char*> names[] = {
        {"प्रियंका रमन", "கார்த்திகேயன்"},
        {"ইমরান চৌধুরী", "محمد الفارسي"},
        {"王小明", "さくら"},
        {"김민준", "Ama👍🏽"},
        {"👨‍👩‍👧‍👦🎯", "क्षत्रियवंशावतंसपुत्रक"},
        {"Wilhelmina Featherstonehaugh", "李"},
    };
    tour.signInRegular();
    int pair = 0;
    for (const auto& [own, other] : names) {
        ++pair;
        // Names and opponent are set before the scenes are created, so that both the plates and
        // the results show this pair.
        settings().setString(keys::kNickName, SHUtils::shortenName(own));
        GameData& data = *GameData::getinstance();
        data.opponentIsBot = true;
        // The bot's level goes up with the pair, 7 for the first and 42 for the sixth, so the
        // plates differ in their numbers too.
        data.opponentData =
            json::object({{keys::kNickName, SHUtils::shortenName(other)}, {keys::kBotLevel, pair * 7}});
        tour.game.open(GamePlay::createScene(GameType::Bot, kRoom));
        tour.game.run(2);
        tour.save(format("plates-%i", pair), kInMatch);
        // No match is played out; the winner is set by hand. Pairs 2, 4 and 6 show a win, the
        // others a loss.
        data.lastGameWinner = pair % 2 == 0 ? GameData::kLocalPlayerWon : GameData::kOpponentWon;
        // No level up, whose popup would hide the cards.
        data.playerSkillLevel = LevelTable::kMaxLevel;
        tour.game.open(WinningScene::createScene());
        tour.game.run(5);
        tour.save(format("results-%i", pair), "Free Coins");
    }
}

void tourChallenge(Tour& tour) {
    TestRelay relay(tour.game);
    tour.signInRegular();
    tour.openMenu();
    RoomTable::choose(*RoomTable::find(3));
    // The same name the peer joins below; it is set before the waiting scene opens, and the two
    // meet in that room.
    settings().setString(keys::kRoomUniqueId, "duel");
    ScriptedPeer& peer = relay.addPlayer();
    Tour::require(peer.join("duel"), "open the challenge's room");
    tour.game.open(PlayerSelectionSceneChellenge::createScene());
    tour.save("waiting", "Waiting...");
    introduceRival(tour, peer, kEmojiRivalName);
    startOnlineMatch(tour, peer);
    tour.save("opponents-turn", kEmojiRivalName);

    // So that this win brings the next level.
    GameData::getinstance()->playerSkillLevel = LevelTable::playerLevel().number - 1;
    // The referee grants the claim once the relay has seen the opponent away for its time.
    peer.leave();
    tour.await("Level Up!", 120);
    tour.game.run(6);
    tour.save("level-up", "Level Up!");
    // Closes the level popup, which lies over the results and their notice about the opponent.
    tour.goBack();
    tour.save("opponent-left", "Other Player has left the game");
}
