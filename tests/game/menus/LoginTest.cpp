#include <fstream>
#include <regex>
#include <thread>

#include "App/ActivityIndicatorLayer.h"
#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/RecordRequest.h"
#include "App/SHUtils.h"
#include "App/SessionManager.h"
#include "Menus/Login/SignInLayer.h"
#include "Menus/SplashScene.h"
#include "engine/platform/Files.h"
#include "engine/scene/Sprite.h"
#include "tests/driver/WebPage.h"
#include "tests/game/menus/MenuTest.h"

using namespace engine;
using namespace std::chrono_literals;
using testing::Contains;
using testing::IsSupersetOf;

namespace {

constexpr char kNoConnection[] = "Network error: Could not connect to internet";
constexpr char kTimedOut[] = "Network error: Connection timed out";

class LoginTest : public MenuTest {
protected:
    void openLoginScreen() { game.open(MasterScene::createScene()); }

    /// `link` is the button of the sign-in form that leads on to another.
    void openForm(std::string_view link = {}) {
        openLoginScreen();
        ASSERT_TRUE(game.tapPicture("btn_login_email.png"));
        if (!link.empty()) {
            ASSERT_TRUE(game.tapText(link));
        }
    }

    // Tab moves on to the next field, so the texts must come in the order of the form's fields,
    // starting with the one that has the focus when the form opens.
    void fillIn(const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            game.type(text);
            game.press(Key::Tab);
        }
    }

    // The date comes from a dialog on the Java side instead of typed text. The month counts from
    // 1: this choice is stored as 2001-10-05.
    void pickBirthday() {
        game.tapText("Date of birth (tap to choose)");
        ASSERT_TRUE(java.pickDate(2001, 10, 5));
    }

    void logIn(const std::string& email, const std::string& password) {
        openForm();
        fillIn({email, password});
        game.tapText("Log In");
        game.step(2);
    }

    // Name and birthday are the same for each account, so only the address and the password tell
    // sign-ups apart.
    void signUp(const std::string& email, const std::string& password) {
        openForm("Sign Up");
        fillIn({email, password, "Ann Lee"});
        pickBirthday();
        game.tapText("Create Account");
        game.step(2);
    }

    void askForReset(const std::string& email) {
        openForm("Forgot Password?");
        fillIn({email});
        game.tapText("Send Email");
        game.step(2);
    }

    // Leaving out the email stands for a player who withholds the address.
    void signInWithFacebook(const std::string& name, const std::string& email = {}) {
        openLoginScreen();
        game.tapPicture("btn_login_facebook.png");
        ASSERT_TRUE(java.signInAs(name, email));
        game.run(0.5f);
    }

    void playAsGuest() {
        openLoginScreen();
        game.tapPicture("btn_login_guest.png");
        game.step(2);
    }

    /// Follows the link in the mail, as its reader would.
    void chooseNewPassword(const std::string& email, const std::string& password) {
        const std::string mail = backend.mailTo(email);
        std::smatch link;
        // The first group is the page's address and the second the token. The page is then called
        // directly, with the password encoded because it travels in a form body.
        ASSERT_TRUE(std::regex_search(mail, link, std::regex(R"((http\S+)\?token=(\w+))"))) << mail;
        TestBackend::browse(link[1],
                            "token=" + link[2].str() + "&new_password=" + SHUtils::curlconverter(password));
    }
};

TEST_F(LoginTest, AGuestIsCreatedOnceAndRestoredAfterARestart) {
    // The splash has to stay up for at least this long before it gives way to the login screen.
    game.run(1.9f);
    EXPECT_TRUE(game.find<SplashScene>());
    ASSERT_TRUE(reaches<MasterScene>());
    game.tapPicture("btn_login_guest.png");
    ASSERT_TRUE(reaches<MainMenuScene>());

    const std::string id = SHUtils::getCurrentUserObjID();
    EXPECT_EQ(record()["username"].text(), "guest" + SHUtils::getDeviceID());
    EXPECT_EQ(record()[keys::kNickName].text(), "Guest_" + id.substr(0, 4));
    EXPECT_EQ(record()[keys::kPushKey].text(), java.pushKey());
    EXPECT_TRUE(game.shows("200"));
    EXPECT_THAT(java.events(),
                IsSupersetOf({"Login as Guest", "Guest Successfully login", "Enter Main Menu"}));

    // The coins are changed on the backend alone, so seeing them after the relaunch proves that
    // the record was fetched again and not taken from the device.
    backend.updateUser(id, {{keys::kCoins, 4321}});
    relaunch();
    ASSERT_TRUE(reaches<MainMenuScene>());
    EXPECT_TRUE(game.shows("4321"));

    // The user name is made from the device's id, so a second guest login on this device must find
    // the first account instead of creating another.
    playAsGuest();
    ASSERT_TRUE(reaches<MainMenuScene>());
    EXPECT_EQ(SHUtils::getCurrentUserObjID(), id);
}

TEST_F(LoginTest, AnEmailAccountSignsUpLogsOutAndLogsInAgain) {
    // The plus sign would arrive as a space if the address were sent without encoding.
    const std::string email = "a+" + TestBackend::uniqueEmail();
    // Holds characters with a meaning in form data or JSON, a letter outside ASCII, and "%41",
    // which would turn into "A" if it were decoded once too often. Login works later only if
    // sign-up and login carry it unchanged.
    const std::string password = "p&ss=wörd #+\"%41";
    signUp(email, password);
    ASSERT_TRUE(reaches<MainMenuScene>());
    const std::string id = SHUtils::getCurrentUserObjID();
    const std::string token = settings().getString(keys::kSessionToken);
    EXPECT_EQ(record()[keys::kNickName].text(), "Ann Lee");
    EXPECT_EQ(record()[keys::kDateOfBirth]["iso"].text(), "2001-10-05T00:00:00.000Z");

    game.run(kMenuEntrance);
    game.tapPicture("btn_settings.png");
    game.tapText("LOG OUT");
    ASSERT_TRUE(reaches<MasterScene>());
    EXPECT_FALSE(SHUtils::isCurrentUserLogedin());
    // Logging out leaves requests under way. The backend can be asked about the push key and the
    // session only when they are done.
    engine::http().finishTransfers(std::chrono::seconds(60));
    EXPECT_EQ(backend.user(id)[keys::kPushKey].text(), "");
    EXPECT_EQ(backend.asPlayer("GET", "/users/me", {}, token).code, 400) << "the session ends on the backend";

    // The address is taken, so a different password must neither open the account nor replace its
    // own, which still works below.
    signUp(email, "another");
    EXPECT_TRUE(game.shows("Username or Email already exists"));
    logIn(email, "wrong");
    EXPECT_TRUE(game.shows("Email or Password dont match"));

    logIn(email, password);
    ASSERT_TRUE(reaches<MainMenuScene>());
    EXPECT_EQ(SHUtils::getCurrentUserObjID(), id);
    // Looks for the password both as typed and percent-encoded, since a logged request would hold
    // the second form.
    EXPECT_FALSE(game.logged("p&ss") || game.logged("p%26ss"));
}

TEST_F(LoginTest, BothFormsShowTheAddressAndMaskThePassword) {
    for (const char* link : {"", "Sign Up"}) {
        openForm(link);
        fillIn({"a@b.c", "secret"});
        EXPECT_THAT(game.texts(), Contains("a@b.c")) << link;
        // No text on the screen may contain the password, not even as part of a longer one.
        EXPECT_THAT(game.texts(), testing::Each(testing::Not(testing::HasSubstr("secret")))) << link;
    }
}

TEST_F(LoginTest, APasswordIsResetByMail) {
    // The backend says no more for an address that has no account, so that nobody learns who plays.
    askForReset(TestBackend::uniqueEmail());
    EXPECT_TRUE(game.shows("Email sent!"));
    EXPECT_FALSE(game.shows("User does not exist"));

    const TestBackend::Account account = backend.createUser();
    askForReset(account.username);
    EXPECT_TRUE(game.shows("Email sent!"));
    chooseNewPassword(account.username, "brand new");

    // The new password opens the account only if the link in the mail led to the right one.
    logIn(account.username, "brand new");
    EXPECT_TRUE(reaches<MainMenuScene>());
}

TEST_F(LoginTest, ASessionThatWasRevokedIsNotRestored) {
    const TestBackend::Account account = signIn();
    // The session is ended on the backend while the device still holds its token, so the splash
    // tries to restore it and is turned down.
    ASSERT_EQ(backend.asPlayer("POST", "/logout", "{}", account.sessionToken).code, 200);
    ASSERT_TRUE(reaches<MasterScene>());
    EXPECT_EQ(game.dismissMessage(), "Error: Username or Email already exists");
    EXPECT_FALSE(SHUtils::isCurrentUserLogedin());
}

TEST_F(LoginTest, AFacebookPlayerIsSignedUpThenRecognisedThenRestored) {
    signInWithFacebook("Ann Lee");
    ASSERT_TRUE(reaches<MainMenuScene>());
    EXPECT_EQ(game.message(), "") << "the first login, before there is an account, fails in silence";
    const std::string id = SHUtils::getCurrentUserObjID();
    EXPECT_EQ(record()[keys::kCoins].number(), 1000);
    // The picture's address names the account rather than its Facebook id, which other players would see.
    EXPECT_EQ(record()[keys::kImageUrl].text(),
              backend.url() + "/graph/" + id + "/picture?type=normal&height=200&width=200");

    // The same name signs in again and must reach the account made above, which the equal id
    // shows.
    signInWithFacebook("Ann Lee");
    ASSERT_TRUE(reaches<MainMenuScene>());
    EXPECT_EQ(SHUtils::getCurrentUserObjID(), id);

    // This time no dialog is answered: the splash has to restore the Facebook session by itself.
    relaunch();
    ASSERT_TRUE(reaches<MainMenuScene>());
    EXPECT_TRUE(SHUtils::isCurrentUserFBLogedin());
}

TEST_F(LoginTest, AnAccountLinkedTheOldWayMovesOverWithEverythingAtTheNextSignIn) {
    signInWithFacebook("Ann Lee");
    ASSERT_TRUE(reaches<MainMenuScene>());
    const std::string id = SHUtils::getCurrentUserObjID();
    const std::string facebookId = settings().getString(keys::kFacebookId);
    // As accounts were linked before the backend checked the sandbox's word: the Facebook id for user name,
    // and a password that all of them shared.
    const std::string oldWay = R"({"authData": {"facebook": null}, "username": ")" + facebookId +
                               R"(", "password": "tovQMz", "num_of_coins": 4321})";
    // Needs the master's rights, since it rewrites the account's link, user name and password from
    // outside.
    ASSERT_EQ(backend.asMaster("PUT", "/users/" + id, oldWay).code, 200);
    const std::string password = R"({"username": ")" + facebookId + R"(", "password": "tovQMz"})";
    EXPECT_EQ(backend.asPlayer("POST", "/login", password).code, 404) << "only the sandbox's word opens it";

    relaunch();
    ASSERT_TRUE(reaches<MainMenuScene>());
    EXPECT_EQ(SHUtils::getCurrentUserObjID(), id);
    // The id and the coins show that the old account itself was linked, where a new one would
    // start with 1000.
    EXPECT_EQ(settings().getInt(keys::kCoins), 4321);
    EXPECT_EQ(backend.user(id)["authData"]["facebook"]["id"].text(), facebookId);
}

TEST_F(LoginTest, SeveralFacebookPlayersMayWithholdAddressAndBirthday) {
    // Two players are needed: the second would be refused if an absent address counted as a
    // duplicate of the first one's.
    for (const char* name : {"Ann", "Bo"}) {
        signInWithFacebook(name);
        ASSERT_TRUE(reaches<MainMenuScene>()) << name;
    }
}

TEST_F(LoginTest, ASuccessThatHoldsNoUserIsNoLogin) {
    // The server answers with a web page instead of a user record, as the login page of a public
    // network does. The client must look at what it received and not only at whether the request
    // succeeded.
    const WebPage hotel("<html>");
    config().backendBaseUrl = hotel.url();
    playAsGuest();
    EXPECT_FALSE(reaches<MainMenuScene>());
    EXPECT_FALSE(SHUtils::isCurrentUserLogedin());
}

TEST_F(LoginTest, NoPasswordGoesIntoAnAddressThatAProxyWouldLog) {
    const WebPage proxy(R"({"code": 101, "error": "Invalid username/password."})", "404 Not Found");
    config().backendBaseUrl = proxy.origin() + "/parse";
    logIn("ann@example.org", "secret-word");
    playAsGuest();
    const std::vector<std::string> lines = proxy.requestLines();
    // Proves that a login request got through. The two checks below would also pass on an empty
    // list.
    ASSERT_THAT(lines, Contains(testing::StartsWith("POST /parse/login ")));
    EXPECT_THAT(lines, testing::Each(testing::Not(testing::HasSubstr("secret-word"))));
    EXPECT_THAT(lines, testing::Each(testing::Not(testing::HasSubstr(config().guestPassword))));
}

TEST_F(LoginTest, AFacebookSignInThatFailsSaysSo) {
    // A linked account for which the platform holds no session, so that the splash has to ask.
    signIn();
    settings().setString(keys::kFacebookId, "12345");
    // Long enough for the splash to finish and bring up the sign-in dialog.
    game.run(2.1f);
    ASSERT_TRUE(java.cancel(JavaSide::Dialog::SignIn));
    ASSERT_TRUE(reaches<MasterScene>());
    EXPECT_EQ(game.dismissMessage(), "Login Error!: Facebook login fail");
    EXPECT_FALSE(SHUtils::isCurrentUserLogedin());

    // The Facebook button inside the e-mail form must report the failure just as the splash does.
    game.tapPicture("btn_login_email.png");
    game.tapPicture("form_facebook.png");
    ASSERT_TRUE(java.cancel(JavaSide::Dialog::SignIn));
    EXPECT_EQ(game.dismissMessage(), "Login Error!: Facebook login fail");

    // The address Facebook supplies already belongs to an e-mail account, and the sign-up must not
    // take that account over.
    signInWithFacebook("Bo", backend.createUser().username);
    EXPECT_EQ(game.dismissMessage(), "Login Error!: Username or Email already exists");
}

// Several inputs have more than one fault, and only the first in field order may be named: "a@b"
// with an empty password and name is reported for its address. Two spaces count as an invalid
// address, not as a blank one.
TEST_F(LoginTest, TheFormsNameTheFirstThingThatIsWrong) {
    const struct {
        const char* link;
        std::vector<std::string> typed;
        const char* error;
    } cases[] = {
        {"", {"", ""}, "Email field cannot be blank"},
        {"", {"  ", "secret"}, "Please enter valid email address"},
        {"", {"a@b.c", ""}, "Password field cannot be blank"},
        {"Sign Up", {"a@b", "", ""}, "Please enter valid email address"},
        {"Sign Up", {"a@b.c", "secret", ""}, "Nick Name field cannot be blank"},
        {"Sign Up", {"a@b.c", "secret", "Ann"}, "Date of birth field cannot be blank"},
        {"Forgot Password?", {""}, "Email field cannot be blank."},
        {"Forgot Password?", {"1@b.c"}, "Please enter valid email address."},
    };
    for (const auto& [link, typed, error] : cases) {
        SCOPED_TRACE(error);
        openForm(link);
        fillIn(typed);
        // Enter has to submit the form from the keyboard, without a tap on its button.
        game.press(Key::Enter);
        EXPECT_THAT(game.texts(), Contains(error));

        // Beside the panel, the end of the offline button shows; it works again only once the form is closed.
        const Vec2 offlineButton{game.findPicture("btn_play_offline.png")->worldBoundingBox().maxX() - 20,
                                 336};
        // The open form must swallow this tap. If it got through, the login screen would be gone
        // and the back button below could not be tapped.
        game.tap(offlineButton);
        ASSERT_TRUE(game.tapPicture("btn_back.png"));
        game.tap(offlineButton);
        EXPECT_TRUE(game.find<MainMenuScene>());
    }
}

TEST_F(LoginTest, WithoutABackendEveryPathSaysSoAndThePlayerCanGoOn) {
    const std::function<void()> paths[] = {
        [this] {
            // A stored id makes the splash ask the backend about a session, which brings this path
            // to the network too.
            settings().setString(keys::kObjectId, "stored");
            game.open(SplashScene::createScene());
            game.run(2.1f);
        },
        [this] { playAsGuest(); },
        [this] { logIn("a@b.c", "secret"); },
        [this] { signUp("a@b.c", "secret"); },
        [this] { askForReset("a@b.c"); },
        [this] { signInWithFacebook("Ann"); },
    };
    // Short limits let the stalled connection run out within a few frames.
    http().setTimeouts(30ms, 30ms);
    for (const auto& [kind, message] :
         {std::pair{DeadEnd::Refuses, kNoConnection}, {DeadEnd::Stalls, kTimedOut}}) {
        const DeadEnd dead(kind);
        config().backendBaseUrl = dead.url();
        for (const auto& path : paths) {
            // The index of the path in the array, so that a failure tells which one it was.
            SCOPED_TRACE(&path - paths);
            path();
            EXPECT_EQ(game.dismissMessage(), message);
            // Closes the form on the paths that opened one. The others have none, so the result is
            // not checked.
            game.tapPicture("btn_back.png");
            game.tapPicture("btn_play_offline.png");
            EXPECT_TRUE(game.find<MainMenuScene>());
            EXPECT_TRUE(SessionManager::getSharedInstance()->offlineMode);
        }
    }

    // Restores workable limits before the real backend is asked, because 30 milliseconds could cut
    // off a good answer.
    http().setTimeouts(30s, 60s);
    config().backendBaseUrl = backend.url();
    playAsGuest();
    ASSERT_TRUE(reaches<MainMenuScene>());
    // A login that succeeds has to lift the offline mode left by the last path.
    EXPECT_FALSE(SessionManager::getSharedInstance()->offlineMode);
}

TEST_F(LoginTest, AnAnswerThatOutlivesItsFormOrItsSceneIsHarmless) {
    const TestBackend::Account account = backend.createUser();
    openLoginScreen();
    auto* screen = game.find<MasterScene>();
    // Both requests are started on the screen itself with no form open, so their answers find no
    // form to write to and must pass without a message.
    screen->onReset(account.username);
    screen->onLogin(account.username, "wrong");
    game.step(2);
    EXPECT_EQ(game.message(), "");

    screen->onLogin(account.username, account.password);
    // Replaces the scene while the login is still under way. Its late answer must not log anyone
    // in or leave the indicator showing, and `screen` may not be used from here on.
    openLoginScreen();
    game.run(1);
    EXPECT_FALSE(SHUtils::isCurrentUserLogedin());
    EXPECT_FALSE(ActivityIndicatorLayer::getInstance()->isShown());

    // A sign-up needs nothing more from its form.
    game.find<MasterScene>()->onSubmit("Ann", TestBackend::uniqueEmail(), "secret", "2001-10-05");
    EXPECT_TRUE(reaches<MainMenuScene>());
}

TEST(BrokenFormTest, AFormThatCannotBeBuiltLeavesTheLoginScreenUsable) {
    GameDriver game;
    const ScratchFolder folder;
    std::ofstream(folder.path() + "/LoginByEmailLayer.csb")
        << R"({"type": "node", "size": [9, 9], "children": [{"type": "node", "name": "Login_BG", "size": [9, 9]}]})";
    game.open(MasterScene::createScene());
    // The root changes only after the login screen has been built from the real files. The form is
    // loaded at the tap and so comes from the scratch folder.
    files().setRoot(folder.path());

    game.tapPicture("btn_login_email.png");
    EXPECT_FALSE(game.find<SignInLayer>());
    EXPECT_THAT(game.missingResources(), Contains("LoginByEmailLayer.csb"));
    game.tapPicture("btn_play_offline.png");
    EXPECT_TRUE(game.find<MainMenuScene>());
}

/// Its sessions end after a few seconds without use, where the real ones last 60 days.
TestBackend& briefSessions() {
    // Built at the first call and then shared, so the backend starts only if a test here asks for
    // it.
    static TestBackend backend(std::chrono::seconds(4));
    return backend;
}

class SessionTest : public LiveGameTest {
protected:
    SessionTest() : LiveGameTest(briefSessions()) {}
};

TEST_F(SessionTest, APlayerWhoPlaysKeepsTheSessionThatAnIdleOneLoses) {
    // This account is created first and then left alone, so its session has run out by the end.
    const TestBackend::Account idle = backend.createUser();
    signIn();
    const std::string token = settings().getString(keys::kSessionToken);
    // Twice as long as a session lasts, changing the record as matches do.
    for (int second = 1; second <= 8; ++second) {
        {
            // The request object lives just long enough to enclose the counter's change, and is
            // gone before the frame below runs.
            const RecordRequest potting("pieces_potted", json::object({{"count", 1}}));
            counters::add(keys::kPotted, 1);
        }
        game.step();
        http().finishTransfers(10s);
        // The backend measures idleness in real time, so the test has to sleep. With a change
        // about once a second, the 4 seconds never pass without use.
        std::this_thread::sleep_for(1s);
    }
    EXPECT_EQ(record()[keys::kPotted].number(), 8);
    EXPECT_EQ(backend.asPlayer("GET", "/users/me", {}, token).code, 200);
    // Same backend and same wait, so the difference between 200 and 400 comes from use alone.
    EXPECT_EQ(backend.asPlayer("GET", "/users/me", {}, idle.sessionToken).code, 400);
}

}  // namespace
