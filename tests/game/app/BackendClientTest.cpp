/*
 * Runs the player's record, counters and user queries against a live test backend, or against an
 * endpoint that refuses or stalls. A test changes state through SHUtils, counters or Commons,
 * calls game.step so that requests and answers can pass, then compares what the backend stores
 * with what the device holds. The settings are the shared state in which saved records and
 * counters meet. Lookups and probes answer by notifications on the running scene, so a test
 * registers its observer before it makes the call.
 */
#include <gmock/gmock.h>

#include "App/ActivityIndicatorLayer.h"
#include "App/Commons.h"
#include "App/Config.h"
#include "App/Counters.h"
#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/JsonNumber.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/RecordRequest.h"
#include "App/SHUtils.h"
#include "App/StrikerCatalogue.h"
#include "engine/platform/Settings.h"
#include "tests/driver/DeadEnd.h"
#include "tests/driver/LiveGameTest.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class BackendClientTest : public LiveGameTest {
protected:
    // The lookup and probe tests observe the running scene, so one has to be open before a test
    // body starts.
    BackendClientTest() { game.open(make<Scene>()); }
};

TEST_F(BackendClientTest, ANewRecordReplacesTheOldButKeepsWhatItDoesNotMention) {
    // Values at the edges of what is accepted: the name is cut to its first word, XP at the top of
    // int is kept as it is, and a currency of -3 is raised to 0.
    SHUtils::saveCurrentuser(JsonConverter::dictionaryFrom(R"({
        "objectId": "first", "sessionToken": "token", "NickName": "Ada Lovelace", "FBId": "77",
        "unlocked_strikers": "0,3", "DOB": {"__type": "Date", "iso": "1990-05-06T00:00:00.000Z"},
        "num_of_coins": 12, "num_of_wins": 4, "currentXP": 2147483647, "num_of_currency": -3})"));
    const Dictionary* record = SHUtils::getCurrentuser();
    // The JSON has ten fields, so the record handed out also has entries for fields that it did
    // not mention.
    EXPECT_EQ(record->size(), 22u);
    // Callers do not get the session token from this record. The settings hold it, as the last
    // check of the test shows.
    EXPECT_EQ(record->text(keys::kSessionToken), "");
    EXPECT_EQ(record->text(keys::kNickName), "Ada");
    EXPECT_EQ(record->text(keys::kCoins), "12");
    EXPECT_EQ(record->text(keys::kXp), "2147483647");
    EXPECT_EQ(record->text(keys::kCash), "0");
    EXPECT_TRUE(SHUtils::isCurrentUserFBLogedin());

    // This record has just an id and a name. The Facebook login and the 12 coins must not pass to
    // the second user, while the birth date, the strikers and the token stay.
    SHUtils::saveCurrentuser(JsonConverter::dictionaryFrom(R"({"objectId": "second", "NickName": "Bo"})"));
    record = SHUtils::getCurrentuser();
    EXPECT_EQ(SHUtils::getCurrentUserObjID(), "second");
    EXPECT_FALSE(SHUtils::isCurrentUserFBLogedin());
    EXPECT_EQ(record->text(keys::kCoins), "0");
    // Kept as the date alone: the time after the T has been cut off.
    EXPECT_EQ(record->text(keys::kDateOfBirth), "1990-05-06");
    EXPECT_EQ(record->text(keys::kUnlockedStrikers), "0,3");
    EXPECT_EQ(settings().getString(keys::kSessionToken), "token");
}

TEST_F(BackendClientTest, ARecordOfTheWrongShapeChangesNothing) {
    SHUtils::saveCurrentuser(
        JsonConverter::dictionaryFrom(R"({"objectId": "first", "NickName": "Ada", "num_of_coins": 12})"));
    // Each fragment is joined to a valid objectId, so a single bad field has to reject the whole
    // record. Among them are a number in quotes, nulls, a fraction and numbers far outside int.
    for (const char* fields : {
             R"("num_of_coins": "500")",
             R"("num_of_coins": {})",
             R"("num_of_coins": null)",
             R"("currentXP": 1e308)",
             R"("num_of_wins": -1e308)",
             R"("num_of_wins": 2.5)",
             R"("NickName": 5)",
             R"("DOB": "never")",
             R"("sessionToken": null)",
         }) {
        SCOPED_TRACE(fields);
        const Dictionary* user =
            JsonConverter::dictionaryFrom(std::string(R"({"objectId": "second", )") + fields + "}");
        EXPECT_FALSE(SHUtils::isSoundRecord(user));
        // Saved in spite of the failed check, because saveCurrentuser itself has to refuse the
        // record. The id, a counter and the name are compared to show that no part of it got
        // through.
        SHUtils::saveCurrentuser(user);
        EXPECT_EQ(SHUtils::getCurrentUserObjID(), "first");
        EXPECT_EQ(counters::get(keys::kCoins), 12);
        EXPECT_EQ(settings().getString(keys::kNickName), "Ada");
    }
}

TEST_F(BackendClientTest, ChangesReachTheBackendInOrderAndNoSecretReachesTheLog) {
    const auto account = signIn({{"NickName", "Guest"}, {"num_of_coins", 200}});
    for (int i = 0; i < 5; ++i) {
        // The counter is changed while the request is in scope, so the two belong together. Five
        // rounds of 2 make the 10 expected below.
        const RecordRequest potting("pieces_potted", json::object({{"count", 2}}));
        counters::add(keys::kPotted, 2);
    }
    // The second purchase is made only if the first has left its price.
    for (const int striker : {1, 2}) {
        const RecordRequest purchase("striker_bought", json::object({{"striker", striker}}));
        StrikerCatalogue::unlock(striker);
    }
    game.step(2);

    const JsonView stored = backend.user(account.objectId);
    EXPECT_EQ(stored["num_of_poted"].number(), 10);
    // 200 coins fall to 50, so 150 were taken. The strikers gain 1 but not 2, which shows that the
    // second purchase did not go through.
    EXPECT_EQ(stored["num_of_coins"].number(), 50);
    EXPECT_EQ(stored["unlocked_strikers"].text(), "0,1");
    EXPECT_EQ(settings().getString(keys::kUnlockedStrikers), "0,1") << "the backend's word is shown";
    // The backend adds the first four characters of the object id to the name Guest, and the
    // settings have to take over the new name from its answer.
    EXPECT_EQ(stored["NickName"].text(), "Guest_" + account.objectId.substr(0, 4));
    EXPECT_EQ(settings().getString(keys::kNickName), stored["NickName"].text());
    EXPECT_FALSE(game.logged(account.sessionToken));
}

TEST_F(BackendClientTest, LoggingOutWithdrawsThePushKeyAndEndsTheUpdates) {
    const auto account = signIn({{"onesignal_key", "device"}, {"num_of_coins", 200}});
    SHUtils::logoutCurrentUser();
    // The push key is withdrawn by a request, which needs these steps to reach the backend.
    game.step(2);
    EXPECT_EQ(backend.user(account.objectId)["onesignal_key"].text(), "");
    EXPECT_FALSE(SHUtils::isCurrentUserLogedin());
    EXPECT_EQ(settings().getString(keys::kSessionToken), "");
    EXPECT_EQ(backend.asPlayer("GET", "/users/me", {}, account.sessionToken).code, 400)
        << "whoever finds the old token cannot play on as this player";

    // Counters still work on the device after a logout, 200 + 1, but the change must start no
    // transfer.
    EXPECT_EQ(counters::add(keys::kCoins, 1), 201);
    EXPECT_TRUE(http().isIdle());
}

TEST_F(BackendClientTest, ALookupFindsAUserAndAHostileIdFindsNothingElse) {
    const auto other = backend.createUser({{"NickName", "Rival"}});
    std::vector<std::string> found;
    director().runningScene()->observe<Dictionary>(notif::kUserLoaded, [&](Dictionary* user) {
        found.push_back(json::textField(user, keys::kNickName));
    });

    // Put into a URL unescaped, the odd ids would add a query, cut off the rest as a fragment or
    // climb to another path. Two of them begin with the real id, so if the tail were dropped,
    // Rival would be found more than once.
    for (const std::string& id :
         {other.objectId, other.objectId + "?keys=FBId", other.objectId + "#", std::string("../health"),
          std::string("."), std::string(".."), std::string()}) {
        Commons::loadUserFromPraseWithID(id);
    }
    game.step(2);
    EXPECT_THAT(found, testing::ElementsAre("Rival"));
    // An id that finds nobody is passed over without a message to the player.
    EXPECT_EQ(game.message(), "");
}

TEST_F(BackendClientTest, AFailedQuerySaysWhyAndReleasesTheScreen) {
    // Short limits, so that a stalled connection times out within the steps below.
    http().setTimeouts(100ms, 100ms);
    const struct {
        DeadEnd::Kind kind;
        void (*query)();
        const char* message;
    } cases[] = {
        {DeadEnd::Refuses, Commons::loadAllUserFromParse, "Network error: Could not connect to internet"},
        {DeadEnd::Stalls, Commons::loadWinStreakUsersFromParse, "Network error: Connection timed out"},
        {DeadEnd::Refuses, Commons::loadAllUserRank, ""},
        {DeadEnd::Stalls, Commons::loadWinStreakUsersFromParseRank, "Network error: Connection timed out"},
    };
    for (const auto& [kind, query, message] : cases) {
        // Lives until the end of the round, so the address stays a dead end while the query runs.
        const DeadEnd deadEnd(kind);
        config().backendBaseUrl = deadEnd.url();
        query();
        // The indicator is up as soon as the query returns, before any step. A failure has to take
        // it down too, or the screen would stay blocked.
        EXPECT_TRUE(ActivityIndicatorLayer::getInstance()->isShown());
        game.step(2);
        EXPECT_FALSE(ActivityIndicatorLayer::getInstance()->isShown());
        // Dismissed as well as read, so that the next case does not find this message.
        EXPECT_EQ(game.dismissMessage(), message);
    }
}

TEST_F(BackendClientTest, TheProbeAnswersOncePerCall) {
    std::vector<int> answers;
    director().runningScene()->observe<JsonNumber>(
        notif::kInternetConnectivity, [&](JsonNumber* online) { answers.push_back(online->intValue); });
    const DeadEnd deadEnd(DeadEnd::Refuses);
    // A refused connection and an answer from a path that the backend does not serve both count as
    // offline. Stepping after each call keeps the answers in the order of the addresses.
    for (const std::string& url : {std::string(), deadEnd.url(), backend.url() + "/nowhere"}) {
        config().probeUrl = url;
        Commons::checkInternetConnectivity();
        game.step(2);
    }
    EXPECT_THAT(answers, testing::ElementsAre(1, 0, 0));
    EXPECT_EQ(game.message(), "");
}

}  // namespace
