// The backend's own configuration: what it lets a client do, and what it keeps from one.

#include <gmock/gmock.h>

#include "tests/driver/TestBackend.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

class BackendTest : public testing::Test {
protected:
    int login(const std::string& username, const std::string& password) const {
        const std::string body = R"({"username": ")" + username + R"(", "password": ")" + password + R"("})";
        return backend.asPlayer("POST", "/login", body).code;
    }

    int requestReset(const std::string& address) const {
        return backend.asPlayer("POST", "/requestPasswordReset", R"({"email": ")" + address + R"("})").code;
    }

    std::string addFriend(const std::string& userId, const std::string& friendId) const {
        const std::string pointer = R"({"__type": "Pointer", "className": "_User", "objectId": ")";
        const std::string row =
            R"({"user_id": )" + pointer + userId + R"("}, "friend_id": )" + pointer + friendId + "\"}}";
        return "/classes/Friends/" +
               backend.asPlayer("POST", "/classes/Friends", row).json()["objectId"].text();
    }

    const TestBackend& backend = TestBackend::shared();
};

TEST_F(BackendTest, OthersSeeARecordButNeverItsLoginNameAddressOrBirthday) {
    const auto owner = backend.createUser({{"NickName", "Visible"}});
    const std::string path = "/users/" + owner.objectId;
    const std::string birthday = R"({"DOB": {"__type": "Date", "iso": "1900-01-01T12:12:34.448Z"}})";
    ASSERT_EQ(backend.asPlayer("PUT", path, birthday, owner.sessionToken).code, 200);

    const std::string byId = "/users?where=%7B%22objectId%22:%22" + owner.objectId + "%22%7D";
    for (const std::string& route :
         {path, byId, addFriend(owner.objectId, owner.objectId) + "?include=friend_id"}) {
        EXPECT_THAT(backend.asPlayer("GET", route).body,
                    AllOf(HasSubstr("Visible"), Not(HasSubstr(owner.username)), Not(HasSubstr("1900-01"))))
            << route;
    }
    // Nor can a name be spelt out by asking about it.
    EXPECT_EQ(backend.asPlayer("GET", "/users", R"({"where": {"username": {"$regex": "^t"}}})").code, 400);
    EXPECT_EQ(backend.asPlayer("GET", "/users?order=username").code, 400);
}

TEST_F(BackendTest, RefusesWhatTheGameNeverAsksFor) {
    const auto victim = backend.createUser();
    const auto intruder = backend.createUser();
    const std::string friendship = addFriend(victim.objectId, intruder.objectId);
    const struct {
        std::string method, path, body;
    } cases[] = {
        {"PUT", "/users/" + victim.objectId, R"({"num_of_coins": 0})"},
        {"DELETE", "/users/" + victim.objectId, ""},
        {"PUT", "/users/" + intruder.objectId, R"({"newField": 1})"},
        {"PUT", "/users/" + intruder.objectId, R"({"num_of_coins": "many"})"},
        // A missing value would sort to the top of the leaderboard.
        {"PUT", "/users/" + intruder.objectId, R"({"num_of_winstreak": null})"},
        {"DELETE", friendship, ""},
        {"POST", "/classes/Anything", R"({"a": 1})"},
        {"POST", "/files/a.txt", "text"},
    };
    for (const auto& [method, path, body] : cases) {
        EXPECT_EQ(backend.asPlayer(method, path, body, intruder.sessionToken).code / 100, 4)
            << method << path << body;
    }
    EXPECT_EQ(backend.user(victim.objectId)["num_of_coins"].number(), 200);
}

TEST_F(BackendTest, TheLinkInAResetMailChangesThePasswordOnce) {
    EXPECT_EQ(requestReset(TestBackend::uniqueEmail()), 400);

    const auto account = backend.createUser();
    ASSERT_EQ(requestReset(account.username), 200);
    const std::string mail = backend.mailTo(account.username);
    const std::string link = mail.substr(mail.find("http"), mail.rfind('\n') - mail.find("http"));
    const std::string action = link.substr(0, link.find('?'));
    const std::string token = link.substr(link.find('=') + 1);
    ASSERT_THAT(TestBackend::browse(link).body, AllOf(HasSubstr("action=\"" + action), HasSubstr(token)));

    EXPECT_THAT(TestBackend::browse(action, "new_password=fresh&token=" + token).body,
                HasSubstr("Password changed"));
    EXPECT_EQ(login(account.username, "fresh"), 200);
    EXPECT_EQ(login(account.username, account.password), 404);
    EXPECT_THAT(TestBackend::browse(link).body, HasSubstr("no longer works"));
}

TEST_F(BackendTest, LogsNoPasswordOrToken) {
    const auto account = backend.createUser({{"password", "hunter2"}});
    backend.asPlayer("GET", "/login?username=nobody&password=hunter2");
    backend.asPlayer("POST", "/login", R"({"password": hunter2})");
    backend.asPlayer("POST", "/users", R"({"password": hunter2})");
    backend.asPlayer("POST", "/users", R"({"password": "hunter2", "username": "nul\u0000"})");
    backend.asPlayer("PUT", "/users/" + account.objectId, R"({"NickName": "nul\u0000"})",
                     account.sessionToken);
    backend.asPlayer("PUT", "/users/intruded", R"({"password": "hunter2"})", account.sessionToken);

    EXPECT_THAT(backend.log(),
                AllOf(HasSubstr("error"), Not(HasSubstr("hunter2")), Not(HasSubstr(account.sessionToken))));
}

}  // namespace
