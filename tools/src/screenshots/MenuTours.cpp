/*
 * Drives the game by taps, keys and pushed messages through login, the menus and the social
 * screens, and takes a picture at each stop. Each stop names a text or picture file that has to be
 * on screen, and a missing one throws, which ends the tour. A press looks for its target on
 * whatever the step before left open, so a step can't be moved or dropped without following what
 * it opens and closes. The menu and social tours sign a player in first; the login tour begins at
 * the splash screen.
 */
#include "App/ActivityIndicatorLayer.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "Menus/Push/PushMessage.h"
#include "Popups/Profile/PublicViewProfileLayer.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "tools/src/screenshots/Tour.h"

using namespace engine;

namespace {

/// Over the leaderboard, as a tap on a row's picture opens it.
constexpr int kProfileZ = 1000;

// Fields go in the order in which Tab walks through the form. An empty string still gets its Tab,
// so it leaves that field blank.
void submitForm(Tour& tour, std::initializer_list<const char*> fields) {
    for (const char* text : fields) {
        tour.game.type(text);
        tour.game.press(Key::Tab);
    }
    tour.game.press(Key::Enter);
}

// Each form is sent with one thing wrong, so that it answers with a message, which then serves as
// the proof. The first address has nothing after "example", the sign-up leaves out the date of
// birth, and the last form gets a blank address.
void tourForms(Tour& tour) {
    tour.press("btn_login_email.png");
    submitForm(tour, {"asha.verma@example", "a secret"});
    tour.save("sign-in", "Please enter valid email address");
    tour.press("Sign Up");
    submitForm(tour, {"asha.verma@example.org", "a secret", "आशा वर्मा 🌸"});
    tour.save("sign-up", "Date of birth field cannot be blank");

    tour.game.restart();
    tour.await("btn_login_email.png");
    tour.press("btn_login_email.png");
    tour.press("Forgot Password?");
    submitForm(tour, {""});
    tour.save("forgot-password", "Email field cannot be blank.");
}

}  // namespace

void tourLogin(Tour& tour) {
    tour.game.run(1.5f);
    tour.save("splash", "splash.png");
    tour.await("btn_login_guest.png");
    tour.game.run(2);
    tour.save("login", "btn_login_guest.png");
    // The indicator is started directly and has to be stopped again before tourForms needs the
    // login screen for its taps.
    ActivityIndicatorLayer::getInstance()->startActivity();
    tour.game.run(0.5f);
    tour.save("busy", "Activity/blackscreen.png");
    ActivityIndicatorLayer::getInstance()->stopActivity();
    tourForms(tour);

    tour.game.restart();
    tour.await("btn_play_offline.png");
    tour.press("btn_play_offline.png");
    tour.game.run(2);
    tour.save("menu-offline", "btn_singleplayer.png");
    tour.press("btn_settings.png");
    tour.press("LOGIN");
    // A guest login leaves the tour's accountId empty, so ~Tour takes the id of this player from
    // the settings instead.
    tour.press("btn_login_guest.png");
    tour.game.run(2);
    tour.save("menu-before-tutorial", "btn_brimstall.png");
}

void tourMenus(Tour& tour) {
    tour.signInRegular();
    // Has to be set before openMenu creates the scene. tourStore opens the menu without it and can
    // press a menu button at once, while here the prompt is closed first.
    settings().setBool(keys::kIsFromMaster, true);
    tour.openMenu();
    tour.save("facebook-prompt", "btn_login_facebook_main.png");
    tour.press("mainmenu_crossnotif.png");
    tour.save("menu", "btn_brimstall.png");
    tour.press("Free Coins");
    Tour::require(tour.platform.java.accept(JavaSide::Dialog::Video), "watch the video");
    // The coins are pictured 0.8 seconds after the video is accepted; the three seconds that
    // follow let the reward pass before the next press.
    tour.game.run(0.8f);
    tour.save("video-reward", "coin_large.png");
    tour.game.run(3);
    tour.press("btn_profile_bg.png");
    tour.save("profile", "PROFILE");
    tour.goBack();

    tour.press("btn_settings.png");
    tour.save("settings", "LOG OUT");
    tour.scrollToEnd();
    tour.save("settings-end", "View Credits");
    tour.press("CHANGE");
    tour.save("message-box", "Coming Soon!");
    tour.press("OK");
    tour.press("View Rules");
    tour.save("rules", "RULES");
    tour.scrollToEnd();
    tour.save("rules-end", "RULES");
    tour.goBack();
    tour.press("View Credits");
    tour.save("credits", "CREDITS");
    tour.scrollToEnd();
    tour.save("credits-end", "CREDITS");
}

void tourSocial(Tour& tour) {
    tour.signInRegular();
    tour.openMenu();
    const std::string rival = rivalId(tour.platform.backend);
    tour.platform.java.push(rival, "கார்த்திகேயன் added you as friend");
    tour.game.run(2);
    tour.save("friend-request", "Add");
    // Closes this request before the same rival sends the next message.
    tour.press("Reject");
    tour.platform.java.push(rival, challengeText("கார்த்திகேயன்", 1, Challenge::kFirst, "key"));
    tour.game.run(2);
    tour.save("challenge", "Accept");
    tour.press("Reject");

    tour.press("btnleaderboard.png");
    tour.save("leaderboard-winnings", "Guest48213");
    // The rival's row has to be on screen already. populate puts that name second, with 12,840,000
    // / 4 = 3,210,000 in winnings. The tap lands 15% along the row at half its height, on the
    // picture and not on the name.
    const Node* row = tour.game.findText("கார்த்திகேயன்")->parent();
    tour.game.tap(row->toWorldSpace(row->pointAt(0.15f, 0.5f)));
    tour.game.run(1);
    tour.save("public-profile", "Selected Striker:");
    tour.goBack();
    // The names in Chinese, Bengali, Japanese, Korean and emoji with a skin tone stand in the middle.
    constexpr char kMiddleName[] = "さくら";
    constexpr int kMostSteps = 20;
    // Goes one notch at a time so as not to run past the name, for at most 20 steps of half a
    // second. If it hasn't turned up by then, the save below throws.
    for (int step = 0; step < kMostSteps && !tour.game.findText(kMiddleName); ++step) {
        tour.game.wheel(visibleSize().centre(), -1);
        tour.game.run(0.5f);
    }
    tour.game.run(2);
    tour.save("leaderboard-middle", kMiddleName);
    tour.scrollToEnd();
    tour.save("leaderboard-end", "thumbshot_99");
    // Public profiles of players with names in other scripts, and one too long for its place.
    int profile = 0;
    for (const char* name : {"👨‍👩‍👧‍👦🎯", "محمد الفارسي", "王小明", "Ama👍🏽",
                             "Wilhelmina Featherstonehaugh"}) {
        const Dictionary* record =
            json::object({{keys::kNickName, name}, {keys::kGames, 40}, {keys::kWins, 25}});
        // The record is made here and not fetched, so these profiles need no row to tap. goBack
        // closes each layer before the next one is added.
        director().runningScene()->addChild(PublicViewProfileLayer::create(record), kProfileZ);
        tour.game.run(1);
        tour.save(format("public-profile-%i", ++profile), "Selected Striker:");
        tour.goBack();
    }
    // Guest48213 proves this list as well as the first: third in winnings, that player has a
    // streak of 4 + 21 = 25, which only the 26 of the thirteenth name beats.
    tour.press("Current Win Streak");
    tour.save("leaderboard-streaks", "Guest48213");
}
