/*
 * Carries out what the tours ask for: it finds things on screen, taps them, waits, and hands
 * pictures to the camera. It also fills the backend with players for the leaderboards and signs in
 * the tour's own player, whom the destructor deletes again. Failures go through exceptions, so a
 * tour needs no checks of its own after a step.
 */
#include "tools/src/screenshots/Tour.h"

#include <stdexcept>

#include "App/Keys.h"
#include "Menus/MainMenuScene.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kSettleSeconds = 0.6f;
constexpr float kMenuEntranceSeconds = 2.1f;
/// Players write their names in every script, and some only in emoji.
constexpr char kRivalName[] = "கார்த்திகேயன்";

// Derives the other figures from the wins so that they agree: 46 wins give 46 * 8 / 5 = 73 games,
// rounded down, and 5,060 points. A quarter of the winnings falls in the month.
TestBackend::Fields career(const std::string& name, int wins, int winnings, int streak) {
    return {{keys::kNickName, name},
            {keys::kGames, wins * 8 / 5},
            {keys::kWins, wins},
            {keys::kXp, wins * 110},
            {keys::kPotted, 7},
            {keys::kBestTime, 154},
            {keys::kTotalWinnings, winnings},
            {keys::kMonthWinnings, winnings / 4},
            {keys::kWinStreak, streak},
            {keys::kUnlockedStrikers, "0,1,2,3,21,22"},
            {keys::kSelectedStriker, 3}};
}

}  // namespace

void populate(const TestBackend& backend) {
    const char* names[] = {"प्रियंका रमन",
                           kRivalName,
                           "Guest48213",
                           "Wilhelmina Featherstonehaugh",
                           kEmojiRivalName,
                           "محمد الفارسي",
                           "王小明",
                           "ইমরান চৌধুরী",
                           "さくら",
                           "김민준",
                           "Ama👍🏽",
                           "👨‍👩‍👧‍👦🎯",
                           "李",
                           "Zoë",
                           "QueenCover",
                           "thumbshot_99"};
    int place = 0;
    for (const char* name : names) {
        ++place;
        // Wins and winnings fall with the place, so the order of the names is the order by
        // winnings. The first gets 900 wins and 12,840,000, the sixteenth 56 wins and 50,156.
        // Streaks follow another order: 4 + 7 = 11 for the first, 4 + 21 = 25 for the third.
        backend.createUser(career(name, 900 / place, 12'840'000 / (place * place), 4 + place * 7 % 23));
    }
}

std::string rivalId(const TestBackend& backend, std::string_view name) {
    const std::string wanted(name.empty() ? kRivalName : name);
    const std::string where = format(R"({"%s": "%s"})", keys::kNickName, wanted.c_str());
    return backend.find("_User", where).at(0)[keys::kObjectId].text();
}

Tour::Tour(Size screen, Camera camera, const TestBackend& backend)
    : game({.screen = screen}), platform(game, backend), camera(std::move(camera)) {}

// Each tour's player would otherwise stand in the next one's leaderboard, a guest made on the way included.
Tour::~Tour() {
    // Runs while game and platform still exist, as members are destroyed after this body. Without
    // any id there is nobody to delete.
    const std::string player = accountId.empty() ? settings().getString(keys::kObjectId) : accountId;
    if (!player.empty()) platform.backend.asMaster("DELETE", "/users/" + player);
}

// `what` continues "could not", so callers begin it with a verb, as in "press SPIN".
void Tour::require(bool holds, const std::string& what) {
    if (!holds) throw std::runtime_error("could not " + what);
}

// Texts come before pictures; null means that neither matches.
const Node* Tour::find(std::string_view textOrPicture) const {
    if (const Label* label = game.findText(textOrPicture)) return label;
    return game.findPicture(textOrPicture);
}

// The proof is checked before the number is taken, so a wrong screen uses none up. The login
// tour's third picture becomes "03-busy". Missing resources are looked for only after the camera
// has run, so the picture that shows the gap is already taken.
void Tour::save(std::string_view name, std::string_view proof) {
    require(find(proof), "reach " + std::string(name) + ": it does not show " + std::string(proof));
    camera(game, format("%02i-", ++saved) + std::string(name));
    const std::vector<std::string> missing = game.missingResources();
    if (!missing.empty()) throw std::runtime_error("missing resource " + missing.front());
}

void Tour::press(std::string_view target) {
    require(game.tap(find(target)), "press " + std::string(target));
    game.run(kSettleSeconds);
}

void Tour::await(std::string_view proof, float seconds) {
    await(
        std::string(proof), [&] { return find(proof) != nullptr; }, seconds);
}

void Tour::await(const std::string& what, const Driver::Condition& condition, float seconds) {
    require(game.runUntil(condition, seconds), "reach " + what);
}

void Tour::scrollToEnd() {
    // Far more notches than a list needs, to land at its end from anywhere; the two seconds let it
    // come to rest.
    game.wheel(visibleSize().centre(), -100);
    game.run(2);
}

void Tour::signInRegular() {
    TestBackend::Fields fields = career("आशा वर्मा", 46, 61'400, 3);
    fields[keys::kCoins] = 18'750;
    fields[keys::kCash] = 42;
    fields[keys::kSpins] = 3;
    fields[keys::kPowder] = 6;
    fields[keys::kBullseye] = 12;
    // Replaces the 3 that career chose; 22 is among the strikers unlocked there.
    fields[keys::kSelectedStriker] = 22;
    // Kept for the destructor, which deletes this account.
    accountId = platform.signIn(fields).objectId;
    settings().setBool(keys::kPlayTutorial, false);
}

void Tour::openMenu() {
    game.open(MainMenuScene::createScene());
    game.run(kMenuEntranceSeconds);
}
