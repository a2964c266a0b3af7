// Every wrapper and every native, across a real JVM.

#include "App/JavaBridge.h"

#include <gmock/gmock.h>

#include <thread>

#include "App/ActivityIndicatorLayer.h"
#include "App/AdsController.h"
#include "App/InAppController.h"
#include "App/JniHelper.h"
#include "App/SHUtils.h"
#include "App/SocialApiController.h"
#include "engine/core/NotificationCenter.h"
#include "engine/platform/Settings.h"
#include "tests/driver/GameTest.h"
#include "tests/driver/JavaSide.h"
#include "tests/driver/TestBackend.h"

using namespace engine;
using Dialog = JavaSide::Dialog;
using javabridge::StaticMethod;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::SizeIs;

namespace {

constexpr const char* kActivity = "com/velmorant/brimstall/AppActivity";
// JNI looks a method up by its name and exact signature, so this must match the Java declaration:
// one String in, nothing returned.
constexpr const char* kTakesText = "(Ljava/lang/String;)V";

// Flattens a notification's payload into text that the tests can compare in one piece. Each part
// brings its own leading space, so the observer can append the result straight to the
// notification's name. A null object fails all three casts and gives no text at all.
std::string describe(const Ref* object) {
    if (const auto* string = dynamic_cast<const String*>(object)) return " " + string->text;
    std::string text;
    if (const auto* array = dynamic_cast<const Array*>(object)) {
        for (const auto& element : *array) {
            // With the strings 7 and 8 this collects " 7 8", and the return below makes it " [ 7 8
            // ]".
            text += describe(element);
        }
        return " [" + text + " ]";
    }
    if (const auto* dictionary = dynamic_cast<const Dictionary*>(object)) {
        for (const auto& entry : *dictionary) {
            text += " " + entry.first + "=" + dictionary->text(entry.first);
        }
    }
    return text;
}

// Adds one entry per answer, so a test can count the answers as well as read them. The id is
// overwritten each time, also by a failed sign-in.
struct SignInRecorder : SocialApiCallBack {
    void onfacebookSignIn(bool success, const std::string& fbId, const std::string&, const std::string&,
                          const std::string& userName) override {
        answers.push_back(success ? userName : "failed");
        id = fbId;
    }

    std::vector<std::string> answers;
    std::string id;
};

// Puts a Java side beside the game and writes down the notifications listed in the constructor, in
// order of arrival. A test triggers a wrapper, answers the dialog through java, and compares
// posts.
class JavaBridgeTest : public GameTest {
protected:
    JavaBridgeTest() {
        // The splash would act on the sign-in answers and the push key.
        game.open(make<Scene>());
        for (const char* name :
             {"inappCashPurchased", "inappCoinsPurchased", "inappItemPurchased", "oneSignalNotif",
              "fbUserData", "datePickerNotif", "CompleteVideoViewedNotif", "NotifadddailyReward",
              "currentLocationNotif", "ParseFBFriendsListNotif"}) {
            notifications().addObserver(name, lifetime, [this, name](Ref* object) {
                // A callback from Java may come in on another thread, while scenes and their
                // observers belong to the engine's. A native that posted directly from its own
                // thread would fail here.
                EXPECT_EQ(std::this_thread::get_id(), engineThread);
                posts.push_back(name + describe(object));
            });
        }
    }

    // Empties the list as well, so a later check sees only what was posted since.
    std::vector<std::string> takePosts() { return std::exchange(posts, {}); }

    JavaSide java{game, {}, "default", TestBackend::shared().sandboxUrl()};
    const std::thread::id engineThread = std::this_thread::get_id();
    std::vector<std::string> posts;
    // The observers are registered under this and write to posts. Being declared last, it is
    // destroyed first, while posts still exists.
    Lifetime lifetime;
};

TEST_F(JavaBridgeTest, APurchaseKeepsTheGameBusyUntilItIsGrantedOrCancelled) {
    // The cancelled round comes first. Its silence is checked twice: by the empty list at the
    // start of the second round, and by the final list, which holds the posts of a single
    // purchase.
    for (const bool granted : {false, true}) {
        InAppController::sharedInstence()->buyItem("pw_5");
        game.step(10);
        EXPECT_TRUE(ActivityIndicatorLayer::getInstance()->isShown());
        EXPECT_EQ(java.subject(Dialog::Billing), "pw_5");
        EXPECT_THAT(posts, IsEmpty());

        ASSERT_TRUE(granted ? java.accept(Dialog::Billing) : java.cancel(Dialog::Billing));
        EXPECT_FALSE(ActivityIndicatorLayer::getInstance()->isShown());
    }
    // One grant is posted under all three names with the same product id, so each observer has to
    // recognise its own products.
    EXPECT_THAT(
        posts, ElementsAre("inappCashPurchased pw_5", "inappCoinsPurchased pw_5", "inappItemPurchased pw_5"));
}

TEST_F(JavaBridgeTest, OnlyAVideoWatchedAndADatePickedAreReported) {
    SHUtils::showAdColonyAd();
    AdsController::sharedInstence()->showDatePicker();
    ASSERT_TRUE(java.cancel(Dialog::Video) && java.cancel(Dialog::Date));
    EXPECT_THAT(posts, IsEmpty());

    SHUtils::showAdColonyAd();
    ASSERT_TRUE(java.accept(Dialog::Video));
    // Between them the two dates put a single digit in each field, which must come out padded: 5
    // as "05" and 1 as "01". January passed as 1 and reported as 01 also shows that months count
    // from one on both sides.
    for (const auto& [month, day] : {std::pair{10, 5}, {1, 31}}) {
        AdsController::sharedInstence()->showDatePicker();
        ASSERT_TRUE(java.pickDate(2001, month, day));
    }
    EXPECT_THAT(posts, ElementsAre("CompleteVideoViewedNotif", "datePickerNotif month=10 day=05 year=2001",
                                   "datePickerNotif month=01 day=31 year=2001"));
}

TEST_F(JavaBridgeTest, AFacebookSignInIsRestoredSilentlyUntilTheLogout) {
    SignInRecorder recorder;
    // The step lets the outcome arrive, be it an open dialog or an answer restored without one.
    const auto signIn = [&] {
        SocialApiController::sharedInstence()->facebookSign(&recorder);
        game.step();
    };
    signIn();
    ASSERT_TRUE(java.cancel(Dialog::SignIn));
    signIn();
    ASSERT_TRUE(java.signInAs("Zoë 🎯", "zoe@example.com"));
    const std::string id = recorder.id;
    // The token is the sandbox's signed word, which the backend checks.
    EXPECT_THAT(takePosts(),
                ElementsAre(AllOf(
                    MatchesRegex("fbUserData AccessTokenKey=[-_A-Za-z0-9]+\\.[-_A-Za-z0-9]+ .*"),
                    EndsWith(" fbIDKey=" + id + " UsernameKey=Zoë 🎯 userEmailKey=zoe@example.com DOBKey="))));

    // The second sign-in must outlive the Java side. After the restart no dialog is answered, yet
    // a third answer arrives with the same name and id.
    java.restart();
    signIn();
    EXPECT_THAT(recorder.answers, ElementsAre("failed", "Zoë 🎯", "Zoë 🎯"));
    EXPECT_EQ(recorder.id, id);
    // takePosts() emptied the list after the real sign-in, so this shows that a restored one
    // reaches the callback without posting fbUserData again.
    EXPECT_THAT(posts, IsEmpty());

    // Stored by hand, so that the logout is tried on a player who has an id in the settings.
    settings().setString("FBId", id);
    SocialApiController::logoutFromFB();
    EXPECT_FALSE(SHUtils::isCurrentUserFBLogedin());
    // Another restart, so that the dialog's return shows the logout was remembered and not just
    // held in memory.
    java.restart();
    signIn();
    EXPECT_TRUE(java.isOpen(Dialog::SignIn));
}

TEST_F(JavaBridgeTest, ASignInAnswerForASceneThatHasGoneIsDropped) {
    // The temporary recorder is destroyed at the end of this statement, while the sign-in is still
    // waiting for its answer. The answer must then not touch the callback, but the notification
    // still goes out, hence the one post.
    SocialApiController::sharedInstence()->facebookSign(std::make_unique<SignInRecorder>().get());
    ASSERT_TRUE(java.signInAs("Late"));
    EXPECT_THAT(posts, SizeIs(1));
}

TEST_F(JavaBridgeTest, EventsSharesAndVibrationsArrive) {
    SHUtils::ShowFlurryEvent("Check other's Profile");
    SHUtils::ShowFlurryEventWithTime("Tutorial Played");
    java.restart();
    // A line break would split an event in two and a lone 0xFF byte is not valid UTF-8. They are
    // expected as a space and as U+FFFD.
    SHUtils::ShowFlurryEvent("two\nlines \xff");
    // The first event was sent before the restart and the second after it, so the record has to
    // survive the restart and be added to.
    EXPECT_THAT(java.events(), ElementsAre("Check other's Profile", "two lines \uFFFD"));
    EXPECT_THAT(java.timedEvents(), ElementsAre("Tutorial Played"));

    SHUtils::shareonFB();
    EXPECT_THAT(java.subject(Dialog::Share), testing::HasSubstr("won"));
    ASSERT_TRUE(java.accept(Dialog::Share));
    SHUtils::shareonFBLevelUpp();
    EXPECT_THAT(java.subject(Dialog::Share), testing::HasSubstr("level"));

    std::thread(SHUtils::vibratePhone).join();  // A thread that the JVM has not met is attached.
    EXPECT_EQ(java.vibrations(), 1);
}

TEST_F(JavaBridgeTest, NativesThatTheDesktopNeverCallsWorkAllTheSame) {
    // These calls go from C++ into Java, whose methods call back into the natives, so both
    // directions are crossed.
    StaticMethod(kActivity, "addRewardedChips", "(I)V").call(5);
    StaticMethod(kActivity, "showDailyRewardAlert", kTakesText).call("ignored");
    StaticMethod(kActivity, "onLoadCurrentLocation", kTakesText).call("Pune");
    for (const char* ids : {"7,8", ""}) {
        StaticMethod("com/velmorant/brimstall/ScriptedDesktop", "reportFriends", kTakesText).call(ids);
    }
    // The last post has no brackets. An empty array would have been described as " [ ]", so this
    // one came without an array.
    EXPECT_THAT(posts, ElementsAre("NotifadddailyReward", "currentLocationNotif Pune",
                                   "ParseFBFriendsListNotif [ 7 8 ]", "ParseFBFriendsListNotif"));
}

TEST_F(JavaBridgeTest, AMissingClassOrMethodIsSkippedAndSpoilsNoLaterCall) {
    // A failed JNI lookup leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared. The push key asked for below arrives only if both failures were cleaned
    // up.
    StaticMethod("no/such/Class", "method", "()V").call();
    StaticMethod(kActivity, "noSuchMethod", "()V").call();
    SHUtils::askForOnesignalKey();
    // Nothing is posted during the call itself. The answer waits for the next frame, which brings
    // it to the engine's thread.
    EXPECT_THAT(posts, IsEmpty());
    game.step();
    EXPECT_THAT(posts, ElementsAre("oneSignalNotif " + java.pushKey()));
}

using ProfilesTest = GameTest;

TEST_F(ProfilesTest, EachKeepsADeviceIdOfItsOwnAndWithoutJavaThereIsNone) {
    const ScratchFolder folder;
    // Starts a Java side for one profile and shuts it down again on return, so an id that comes
    // back the same must have been kept in the folder.
    const auto deviceIdOf = [&](const char* profile) {
        const JavaSide java(game, folder.path(), profile);
        return SHUtils::getDeviceID();
    };
    const std::string id = deviceIdOf("one");
    EXPECT_THAT(id, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(deviceIdOf("two"), id);
    EXPECT_EQ(deviceIdOf("one"), id);
    // No Java side is alive any more, as each ended with its call of deviceIdOf.
    EXPECT_EQ(SHUtils::getDeviceID(), "");
}

TEST_F(ProfilesTest, APushReachesTheOtherProfileOnlyWhileItIsLoggedIn) {
    game.open(make<Scene>());
    const ScratchFolder folder;
    std::string key;
    // Runs one profile at a time over the shared folder. The other is not running meanwhile, so a
    // push has to wait in the folder until its receiver starts.
    const auto as = [&](const char* profile, const std::function<void(JavaSide&)>& act) {
        JavaSide java(game, folder.path(), profile);
        act(java);
    };
    const auto logIn = [&](JavaSide& java) {
        SocialApiController::sharedInstence()->addInstalationObject("idOfTwo");
        // Read again at each login, so the senders below use the key that is valid then.
        key = java.pushKey();
    };
    as("two", logIn);
    // Profile two is logged in but not running, so this push is still undelivered when the logout
    // comes, and the logout has to discard it.
    as("one", [&](JavaSide&) { SHUtils::sendNotifications("idOfOne", key, "sent before the logout"); });
    as("two", [](JavaSide&) { SHUtils::disbaleOneSignal(); });
    as("one", [&](JavaSide&) { SHUtils::sendNotifications("idOfOne", key, "sent after the logout"); });
    as("two", logIn);
    as("one", [&](JavaSide&) {
        // A key is used to find a place in the folder. One that contains a path must not lead to
        // the same inbox by a detour.
        SHUtils::sendNotifications("idOfOne", "../push/" + key, "sent along a path");
        SHUtils::sendNotifications("idOfOne", key, "A:n🎯 added you as friend");
    });

    JavaSide two(game, folder.path(), "two");
    // This push was sent last, so by the time it shows, the three that start with "sent" have had
    // their chance to appear.
    ASSERT_TRUE(game.waitUntil([&] { return game.shows("A:n🎯 added you as friend"); }));
    EXPECT_THAT(game.texts(), testing::Not(testing::Contains(testing::StartsWith("sent"))));
}

}  // namespace
