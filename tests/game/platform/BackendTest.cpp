// The backend's own configuration: what it lets a client do, and what it keeps from one.

#include <gmock/gmock.h>

#include <ctime>
#include <future>
#include <random>

#include "App/Keys.h"
#include "tests/driver/TestBackend.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

// Drives a running backend over HTTP through TestBackend and judges it by status codes, JSON
// replies, mails and the log. The helpers splice JSON bodies together by hand and send them either
// as a player, with or without a session token, or with the master key where a test must set up or
// read what a player may not. The fixture's tests use the backend that shared() returns, so they
// work on freshly created accounts and ids instead of assuming empty tables. RankTest at the end
// builds a backend of its own, because its expected counts take in the whole player table.
class BackendTest : public testing::Test {
protected:
    /// From `address`, as the proxy in front of the backend names it; by default from this machine.
    int login(const std::string& username, const std::string& password,
              const std::string& address = {}) const {
        // The values are pasted in unescaped, so they must hold no quote or backslash. For
        // example, login("a", "b") sends {"username": "a", "password": "b"}.
        const std::string body = R"({"username": ")" + username + R"(", "password": ")" + password + R"("})";
        return backend.asPlayer("POST", "/login", body, {}, address).code;
    }

    // Gives back only the status. The mail itself has to be fetched from the backend afterwards.
    int requestReset(const std::string& address) const {
        return backend.asPlayer("POST", "/requestPasswordReset", R"({"email": ")" + address + R"("})").code;
    }

    // Parse's JSON form of a reference to a row. The id is not checked here, so a test can also
    // point at a user who does not exist.
    static std::string pointer(const std::string& userId) {
        return R"({"__type": "Pointer", "className": "_User", "objectId": ")" + userId + "\"}";
    }

    /// As the asker's game stores a request, with the master key so that any account may ask.
    void askedBy(const std::string& askerId, const std::string& accepterId) const {
        // The reply is dropped, so a request that could not be stored shows up only when the
        // friendship that depends on it is refused.
        backend.asMaster("POST", "/classes/FriendRequest",
                         R"({"from": )" + pointer(askerId) + R"(, "to": )" + pointer(accepterId) + "}");
    }

    // The order of the arguments matters: the first is the user who stores the row, the second the
    // friend it names.
    static std::string friendship(const std::string& userId, const std::string& friendId) {
        return R"({"user_id": )" + pointer(userId) + R"(, "friend_id": )" + pointer(friendId) + "}";
    }

    /// Stored as the accepter, `user`, stores it, once the other has asked.
    std::string addFriend(const TestBackend::Account& user, const std::string& friendId) const {
        // The request runs the opposite way to the row: the friend asks, the user accepts. Without
        // it the backend refuses the row posted next.
        askedBy(friendId, user.objectId);
        const auto row = backend.asPlayer("POST", "/classes/Friends", friendship(user.objectId, friendId),
                                          user.sessionToken);
        // The path is relative to the API root, so a caller can use it as it is or append a query
        // such as ?include=friend_id.
        return "/classes/Friends/" + row.json()["objectId"].text();
    }

    /// As the game signs in through Facebook: a login when the account exists, else a sign-up.
    TestBackend::Reply signInWithFacebook(const std::string& id, const std::string& token,
                                          const std::string& fields = R"("NickName": "Ann", )") const {
        // `fields` goes in front of authData, so it must be empty or end in a comma. The default
        // gives {"NickName": "Ann", "authData": {...}}.
        const std::string authData =
            R"({"facebook": {"id": ")" + id + R"(", "access_token": ")" + token + R"("}})";
        // No session goes along. The status tells the two outcomes apart: 201 for a new account,
        // 200 for a login to one that exists.
        return backend.asPlayer("POST", "/users", "{" + fields + R"("authData": )" + authData + "}");
    }

    /// The way accounts were linked to Facebook before the backend checked: a password that all shared.
    std::string createOldFacebookAccount(const std::string& facebookId) const {
        // The Facebook id is both the username and FBId, and there is no authData. The 4321 coins
        // differ from the 200 of a new account, so a test can tell a kept record from a fresh one.
        const std::string body = R"({"username": ")" + facebookId + R"(", "FBId": ")" + facebookId +
                                 R"(", "password": "tovQMz", "NickName": "Old", "num_of_coins": 4321})";
        return backend.asMaster("POST", "/users", body).json()["objectId"].text();
    }

    // Characters 6 to 17 of a unique address make the id, so the part that varies has to lie
    // there. A repeated id would turn an expected sign-up into a login.
    static std::string newFacebookId() { return "sandbox" + TestBackend::uniqueEmail().substr(6, 12); }

    const TestBackend& backend = TestBackend::shared();
};

TEST_F(BackendTest, OthersSeeARecordButNeverItsLoginNameAddressOrBirthday) {
    const auto owner = backend.createUser({{"NickName", "Visible"}});
    const std::string path = "/users/" + owner.objectId;
    const std::string birthday = R"({"DOB": {"__type": "Date", "iso": "1900-01-01T12:12:34.448Z"}})";
    // The birthday has to be stored first, or its absence from the answers below would prove
    // nothing.
    ASSERT_EQ(backend.asPlayer("PUT", path, birthday, owner.sessionToken).code, 200);

    // Percent-encoded, this is where={"objectId":"<id>"}, a query that finds the same record as
    // the direct path.
    const std::string byId = "/users?where=%7B%22objectId%22:%22" + owner.objectId + "%22%7D";
    const auto other = backend.createUser();
    // Three ways to the same record: by its id, through a query, and embedded in somebody else's
    // friendship. No token is sent, so the reader is anonymous. Finding "Visible" shows that the
    // record did come back, without which the two Not matchers would pass on an empty answer.
    for (const std::string& route : {path, byId, addFriend(other, owner.objectId) + "?include=friend_id"}) {
        EXPECT_THAT(backend.asPlayer("GET", route).body,
                    AllOf(HasSubstr("Visible"), Not(HasSubstr(owner.username)), Not(HasSubstr("1900-01"))))
            << route;
    }
    // Nor can a name be spelt out by asking about it.
    EXPECT_EQ(backend.asPlayer("GET", "/users", R"({"where": {"username": {"$regex": "^t"}}})").code, 400);
    // Sorting by a hidden field would give away the order of its values even if the field itself
    // were left out.
    EXPECT_EQ(backend.asPlayer("GET", "/users?order=username").code, 400);
}

TEST_F(BackendTest, RefusesWhatTheGameNeverAsksFor) {
    const auto victim = backend.createUser();
    const auto intruder = backend.createUser();
    // The victim stores this row, so the intruder is merely the friend named in it and may neither
    // change nor delete it.
    const std::string friendship = addFriend(victim, intruder.objectId);
    // These requests carry the intruder's own session. Some aim at another's record, some at the
    // intruder's own with a field or type the schema does not have, and some at classes and files
    // that players may not create.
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
        {"PUT", friendship, R"({"friend_id": )" + pointer("x") + "}"},
        {"POST", "/classes/Anything", R"({"a": 1})"},
        {"POST", "/files/a.txt", "text"},
    };
    // Integer division keeps the class of the status: 400, 403 and 404 all give 4, while a 200 or
    // a 500 fails.
    for (const auto& [method, path, body] : cases) {
        EXPECT_EQ(backend.asPlayer(method, path, body, intruder.sessionToken).code / 100, 4)
            << method << path << body;
    }
    // A new account starts with 200 coins. The stored value is read back because a refusal in the
    // reply does not by itself show that nothing was written.
    EXPECT_EQ(backend.user(victim.objectId)["num_of_coins"].number(), 200);
}

TEST_F(BackendTest, TheLinkInAResetMailChangesThePasswordOnce) {
    // An address without an account is answered with 200 too, so the reply does not tell who has
    // one.
    EXPECT_EQ(requestReset(TestBackend::uniqueEmail()), 200) << "the same as for an account";

    const auto account = backend.createUser();
    ASSERT_EQ(requestReset(account.username), 200);
    const std::string mail = backend.mailTo(account.username);
    // Cuts from the first "http" to the last newline, so the link has to be the last thing in the
    // mail and be followed by a line break.
    const std::string link = mail.substr(mail.find("http"), mail.rfind('\n') - mail.find("http"));
    // The form's target is the link without its query, and the token is whatever follows the first
    // '='. This holds as long as the token is the link's one parameter.
    const std::string action = link.substr(0, link.find('?'));
    const std::string token = link.substr(link.find('=') + 1);
    // Opening the link must not use up the token: the page shows a form that carries it on, and
    // the password changes when that form is sent.
    ASSERT_THAT(TestBackend::browse(link).body, AllOf(HasSubstr("action=\"" + action), HasSubstr(token)));

    EXPECT_THAT(TestBackend::browse(action, "new_password=fresh&token=" + token).body,
                HasSubstr("Password changed"));
    EXPECT_EQ(login(account.username, "fresh"), 200);
    // The new password replaces the old one. Parse answers a failed login with 404.
    EXPECT_EQ(login(account.username, account.password), 404);
    EXPECT_THAT(TestBackend::browse(link).body, HasSubstr("no longer works"));
}

TEST_F(BackendTest, LogsNoPasswordOrToken) {
    const auto account = backend.createUser({{"password", "hunter2"}});
    backend.asPlayer("GET", "/login?username=nobody&password=hunter2");
    // The word stands without quotes, so the body is not valid JSON. Parser errors like to quote
    // the text they stumbled over, which is how a password could reach the log.
    backend.asPlayer("POST", "/login", R"({"password": hunter2})");
    backend.asPlayer("POST", "/users", R"({"password": hunter2})");
    backend.asPlayer("POST", "/users", R"({"password": "hunter2", "username": "nul\u0000"})");
    backend.asPlayer("PUT", "/users/" + account.objectId, R"({"NickName": "nul\u0000"})",
                     account.sessionToken);
    // A valid token aimed at a user that is not its own, so a refused request carries both a
    // password and a session.
    backend.asPlayer("PUT", "/users/intruded", R"({"password": "hunter2"})", account.sessionToken);

    // Finding "error" proves that the failures were logged at all. An empty log would satisfy the
    // other two matchers.
    EXPECT_THAT(backend.log(),
                AllOf(HasSubstr("error"), Not(HasSubstr("hunter2")), Not(HasSubstr(account.sessionToken))));
}

TEST_F(BackendTest, OnlyTheSandboxsSignedWordOpensAFacebookAccountOnce) {
    const std::string id = newFacebookId();
    const TestBackend stranger;  // whose sandbox's key is not this backend's
    // Signed with the right key, but for a purchase, so a good signature alone must not open an
    // account.
    const std::string receipt =
        backend.askSandbox("/billing/purchase", R"({"product": "coins_12500"})").json()["receipt"].text();
    // Thirty years are 946,080,000 seconds, which still fits in an int. The signature is genuine,
    // so the refusal must come from the length of the token's life.
    const std::string lifelong = backend.facebookToken(id, 30 * 365 * 24 * 60 * 60);
    // In turn: no token at all, one for another id, one that ran out a minute ago, one signed by
    // another sandbox, one that lives too long, and one of the wrong kind. The account does not
    // exist yet, so accepting any of them would create it.
    for (const std::string& forged :
         {std::string("sandbox"), backend.facebookToken(newFacebookId()), backend.facebookToken(id, -60),
          stranger.facebookToken(id), lifelong, receipt}) {
        EXPECT_EQ(signInWithFacebook(id, forged).code / 100, 4) << forged;
    }

    // Kept in a variable because the same token is sent twice. The later sign-ins fetch a new one
    // each time.
    const std::string once = backend.facebookToken(id);
    const TestBackend::Reply created = signInWithFacebook(id, once);
    ASSERT_EQ(created.code, 201) << created.body;
    EXPECT_EQ(signInWithFacebook(id, once).code / 100, 4) << "a token is good once";
    const std::string objectId = created.json()["objectId"].text();
    // The sign-up sent no FBId, so the backend took it from the authData that it had verified.
    EXPECT_EQ(backend.user(objectId)[keys::kFacebookId].text(), id);
    const TestBackend::Reply again =
        signInWithFacebook(id, backend.facebookToken(id), R"("NickName": "Eve", "num_of_coins": 9, )");
    // 200 and not 201: the same id leads back to the existing account.
    ASSERT_EQ(again.code, 200);
    EXPECT_EQ(again.json()["objectId"].text(), objectId);
    // The game sends the fields of a new account with every sign-in; the answer is the whole record all the
    // same.
    const TestBackend::Reply asBefore = signInWithFacebook(id, backend.facebookToken(id));
    EXPECT_EQ(asBefore.json()[keys::kNickName].text(), "Ann") << asBefore.body;
    // Reads the stored row as well, since the reply alone could show the old name while "Eve" had
    // been saved.
    EXPECT_EQ(backend.user(objectId)[keys::kNickName].text(), "Ann");

    // Nobody else learns the id, nor claims it, nor gives the account a password.
    const auto intruder = backend.createUser();
    // A match on FBId would tell which player owns a known Facebook id, so the query is refused
    // and not merely answered without the field.
    const std::string byFacebookId = R"({"where": {"FBId": ")" + id + "\"}}";
    EXPECT_EQ(backend.asPlayer("GET", "/users", byFacebookId).code, 400);
    EXPECT_THAT(backend.asPlayer("GET", "/users/" + objectId).body, Not(HasSubstr(id)));
    const std::string claim = R"({"FBId": ")" + id + "\"}";
    EXPECT_EQ(backend.asPlayer("PUT", "/users/" + intruder.objectId, claim, intruder.sessionToken).code, 400);
    EXPECT_EQ(backend
                  .asPlayer("POST", "/users",
                            R"({"username": "u)" + id + R"(", "password": "p", "FBId": ")" + id + "\"}")
                  .code,
              400);
    const std::string token = again.json()["sessionToken"].text();
    // Even the owner's own session may not set a password, which would open a second way in beside
    // Facebook.
    EXPECT_EQ(backend.asPlayer("PUT", "/users/" + objectId, R"({"password": "mine"})", token).code, 400);
    EXPECT_EQ(login(id, "mine"), 404);
}

TEST_F(BackendTest, TheSandboxNamesTheFacebookIdOfWhoeverProvesTheDevice) {
    const auto signIn = [&](const std::string& body) {
        return backend.askSandbox("/facebook/sign-in", body);
    };
    // The body also proposes an id, which the sandbox must ignore.
    const TestBackend::Reply mine = signIn(R"({"device": "mine", "name": "Ann", "id": "sandbox1"})");
    ASSERT_EQ(mine.code, 200) << mine.body;
    const std::string id = mine.json()["id"].text();
    EXPECT_NE(id, "sandbox1") << "the client does not choose";
    // The id follows the device: the same device gets the same id again, and another device gets a
    // different one even under the same name.
    EXPECT_EQ(signIn(R"({"device": "mine", "name": "Ann"})").json()["id"].text(), id);
    EXPECT_NE(signIn(R"({"device": "theirs", "name": "Ann"})").json()["id"].text(), id);
    // The token lives for an hour. The minute of tolerance covers the time between the sandbox's
    // clock reading and this one.
    EXPECT_NEAR(mine.json()["expires"].number(), static_cast<double>(std::time(nullptr)) + 3600, 60);
    for (const char* body : {R"({"name": "Ann"})", R"({"device": "", "name": "Ann"})", "[]", "{"}) {
        EXPECT_EQ(signIn(body).code, 400) << body;
    }
    // 201 needs an id that has not signed in to this backend before. As the id is fixed by the
    // device name, another test that signed in from "mine" would turn this into 200.
    EXPECT_EQ(signInWithFacebook(id, mine.json()["token"].text()).code, 201);
}

TEST_F(BackendTest, AReceiptOfTheSandboxNamesItsProductAndPurchase) {
    const JsonView bought = backend.askSandbox("/billing/purchase", R"({"product": "cash_55"})").json();
    const std::string receipt = bought["receipt"].text();
    // Compared as text, so the order of the keys and the missing spaces count as well.
    EXPECT_EQ(backend.verifyPurchase(receipt),
              R"({"purchaseId":")" + bought["purchase"].text() + R"(","productId":"cash_55"})");
    // Buying the same product again gives another purchase id, which is what tells two purchases
    // apart.
    EXPECT_NE(backend.askSandbox("/billing/purchase", R"({"product": "cash_55"})").json()["purchase"].text(),
              bought["purchase"].text());

    const TestBackend stranger;
    const std::string theirs =
        stranger.askSandbox("/billing/purchase", R"({"product": "cash_800"})").json()["receipt"].text();
    // Put in front of a genuine receipt's text from its first dot on, so a dearer product stands
    // before a signature made for cash_55.
    const std::string tampered = R"({"kind":"purchase","product":"cash_800"})";
    for (const std::string& forged : {theirs, backend.facebookToken("sandbox1"), receipt.substr(1),
                                      tampered + receipt.substr(receipt.find('.')), std::string("cash_55")}) {
        EXPECT_EQ(backend.verifyPurchase(forged), "refused") << forged;
    }
    // Each entry brings its own quotes, so that 12 can go in as a bare number. The strings are a
    // path, a name without an amount, and an amount that is not plain digits.
    for (const char* product : {R"("../x")", R"("coins")", "12", R"("coins_1e9")"}) {
        EXPECT_EQ(
            backend.askSandbox("/billing/purchase", std::string(R"({"product": )") + product + "}").code, 400)
            << product;
    }
}

TEST_F(BackendTest, AnOldFacebookAccountKeepsEverythingAndMovesOverAtItsNextSignIn) {
    const std::string id = newFacebookId();
    const std::string old = createOldFacebookAccount(id);
    const auto friendOfOld = backend.createUser();
    // This row points at the old account's objectId, so it stays good only if the move keeps that
    // id.
    addFriend(friendOfOld, old);
    EXPECT_EQ(login(id, "tovQMz"), 404) << "the password that every such account shares";

    // 200 means that the account was found by its Facebook id. A 201 would mean a second, empty
    // account beside the old one.
    const TestBackend::Reply moved = signInWithFacebook(id, backend.facebookToken(id));
    ASSERT_EQ(moved.code, 200) << moved.body;
    EXPECT_EQ(moved.json()["objectId"].text(), old);
    EXPECT_EQ(moved.json()[keys::kCoins].number(), 4321);
    EXPECT_EQ(backend.find("Friends", R"({"friend_id": )" + pointer(old) + "}").size(), 1U);
    // Asked again because moving the account over rewrites it and must not bring the shared
    // password back.
    EXPECT_EQ(login(id, "tovQMz"), 404);
    EXPECT_EQ(signInWithFacebook(id, backend.facebookToken(id)).json()["objectId"].text(), old);
}

TEST_F(BackendTest, AFriendshipIsStoredByTheAccepterForAnotherRealPlayerOnce) {
    const auto accepter = backend.createUser();
    const auto asker = backend.createUser();
    const auto post = [&](const std::string& userId, const std::string& friendId, const std::string& token) {
        return backend.asPlayer("POST", "/classes/Friends", friendship(userId, friendId), token).code;
    };
    // Each row has one thing wrong: no token, a user_id that is not the session's user, a friend
    // who does not exist, or a friend who is the user.
    const struct {
        const char* what;
        std::string userId, friendId, token;
    } refused[] = {
        {"no session", accepter.objectId, asker.objectId, ""},
        {"for somebody else", asker.objectId, accepter.objectId, accepter.sessionToken},
        {"with nobody", accepter.objectId, "nobody0000", accepter.sessionToken},
        {"with oneself", accepter.objectId, accepter.objectId, accepter.sessionToken},
    };
    for (const auto& [what, userId, friendId, token] : refused) {
        EXPECT_EQ(post(userId, friendId, token) / 100, 4) << what;
    }
    // Both at once, several times over, each having asked the other.
    askedBy(asker.objectId, accepter.objectId);
    askedBy(accepter.objectId, asker.objectId);
    std::vector<std::future<int>> answers;
    // Four rounds in both directions make eight requests. std::launch::async gives each its own
    // thread, whereas the default policy may put a call off until get() and so run them one after
    // another.
    for (int twice = 0; twice < 4; ++twice) {
        answers.push_back(
            std::async(std::launch::async, post, accepter.objectId, asker.objectId, accepter.sessionToken));
        answers.push_back(
            std::async(std::launch::async, post, asker.objectId, accepter.objectId, asker.sessionToken));
    }
    int stored = 0;
    for (std::future<int>& answer : answers) {
        // get() waits for the reply and may be called once per future. The loop also ends all
        // threads before the stored rows are counted.
        const int code = answer.get();
        stored += code == 201;
        EXPECT_TRUE(code == 201 || code / 100 == 4) << code;
    }
    // One in total and not one for each direction: a friendship counts for the pair, whoever
    // stores it.
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(post(accepter.objectId, asker.objectId, accepter.sessionToken) / 100, 4) << "again";
    // Both accounts are new, so asking for either of them as the friend finds the row whichever
    // side won.
    EXPECT_EQ(backend
                  .find("Friends", R"({"friend_id": {"$in": [)" + pointer(accepter.objectId) + ", " +
                                       pointer(asker.objectId) + "]}}")
                  .size(),
              1U);
}

TEST_F(BackendTest, ASessionEndsAtLogOutOrAfterLongIdleness) {
    const auto account = backend.createUser();
    const std::string where = R"({"where": {"sessionToken": ")" + account.sessionToken + "\"}}";
    const JsonView session =
        backend.asMaster("GET", "/classes/_Session", where).json()["results"].items().at(0);
    const std::string expiry = session["expiresAt"]["iso"].text();
    // ISO dates sort as text in the order of time, so a string comparison is enough.
    EXPECT_GT(expiry, "2027-01") << "it does expire, and not soon";

    // Moves the expiry into the past with the master key, which stands in for the long wait.
    backend.asMaster("PUT", "/classes/_Session/" + session["objectId"].text(),
                     R"({"expiresAt": {"__type": "Date", "iso": "2020-01-01T00:00:00.000Z"}})");
    EXPECT_EQ(backend.asPlayer("GET", "/users/me", {}, account.sessionToken).code, 400);

    const std::string credentials =
        R"({"username": ")" + account.username + R"(", "password": ")" + account.password + R"("})";
    // The first session has run out, so logging out is tried on a new one.
    const std::string token = backend.asPlayer("POST", "/login", credentials).json()["sessionToken"].text();
    ASSERT_EQ(backend.asPlayer("POST", "/logout", "{}", token).code, 200);
    EXPECT_EQ(backend.asPlayer("GET", "/users/me", {}, token).code, 400);
}

TEST_F(BackendTest, GuessingPasswordsIsThrottledPerAccountAndPerAddress) {
    const auto account = backend.createUser();
    // Ten wrong guesses use up what the account allows. ASSERT stops the test if one of them is
    // answered differently, as the lock would then prove nothing.
    for (int guess = 0; guess < 10; ++guess) {
        ASSERT_EQ(login(account.username, "guess" + std::to_string(guess)), 404);
    }
    // The right password gets the same 404 as a wrong one, so the answer does not reveal that the
    // guess was correct.
    EXPECT_EQ(login(account.username, account.password), 404) << "locked for a while";
    const auto other = backend.createUser();
    EXPECT_EQ(login(other.username, other.password), 200);

    // An address from a range reserved for documentation. The random last part, 0 to 249, makes it
    // unlikely that a repeated run meets an address whose allowance is already spent.
    const std::string guesser = "203.0.113." + std::to_string(std::random_device()() % 250);
    int refusedSooner = 0;
    for (int guess = 0; guess < 120; ++guess) {
        // Every guess names another user, so no account's own lock is reached and a 429 can come
        // only from counting by address.
        refusedSooner += login("nobody" + std::to_string(guess), "x", guesser) == 429;
    }
    EXPECT_GT(refusedSooner, 0);
    EXPECT_EQ(login(other.username, other.password, guesser), 429);
    EXPECT_EQ(login(other.username, other.password, "198.51.100.1"), 200);
}

TEST_F(BackendTest, AMalformedRequestIsTheClientsError) {
    const auto account = backend.createUser();
    const std::string me = "/users/" + account.objectId;
    // Broken batches, bad query parameters, and values that parse but cannot be stored. %5Cu0000
    // decodes to an escaped NUL, "(" is an unclosed regular expression, and 1e400 is beyond the
    // largest double, about 1.8e308.
    const struct {
        std::string method, path, body;
    } cases[] = {
        {"POST", "/batch", R"({"requests": [5]})"},
        {"POST", "/batch", R"({"requests": [{"method": "GET"}]})"},
        {"POST", "/batch", R"({"requests": [{"method": "GET", "path": "/parse/login", "body": 3}]})"},
        {"GET", "/users?where=notjson", ""},
        {"GET", "/users?limit=abc", ""},
        {"GET", "/users?skip=-1", ""},
        {"GET", "/users?limit=-5", ""},
        {"GET", "/users?where=%7B%22num_of_coins%22:%7B%22$gte%22:%22x%22%7D%7D", ""},
        {"GET", "/users?where=%7B%22NickName%22:%7B%22$regex%22:%22(%22%7D%7D", ""},
        {"GET", "/users?where=%7B%22NickName%22:%22a%5Cu0000%22%7D", ""},
        {"POST", "/users", R"({"username": "nul\u0000", "password": "x"})"},
        {"POST", "/users",
         R"({"username": "d1", "password": "x", "DOB": {"__type": "Date", "iso": "garbage"}})"},
        {"POST", "/users", R"({"username": "d2", "password": "x", "a": [{"__type": "Date", "iso": 5}]})"},
        {"POST", "/users", R"({"username": "n1", "password": "x", "num_of_coins": 1e400})"},
        {"PUT", me, R"({"DOB": {"__type": "Date", "iso": "garbage"}})"},
        {"PUT", me, R"({"num_of_coins": 1e400})"},
    };
    for (const auto& [method, path, body] : cases) {
        EXPECT_EQ(backend.asPlayer(method, path, body, account.sessionToken).code / 100, 4)
            << method << path << body;
    }
    // A well-formed batch must still work. The paths inside one carry the /parse prefix, which
    // asPlayer's own paths leave out.
    const std::string batch =
        R"({"requests": [{"method": "GET", "path": "/parse/users/)" + account.objectId + "\"}]}";
    const TestBackend::Reply batched = backend.asPlayer("POST", "/batch", batch);
    ASSERT_EQ(batched.code, 200) << batched.body;
    EXPECT_EQ(batched.json().items().at(0)["success"]["objectId"].text(), account.objectId);
    EXPECT_EQ(backend.asPlayer("GET", "/health").code, 200) << "still up";
    // The refused 1e400 has left the coins as they were.
    EXPECT_EQ(backend.user(account.objectId)[keys::kCoins].number(), 200);
}

}  // namespace

namespace {

/// The rank as the game asks it, and as Parse Server counts the same query of a player in the player table.
std::pair<int, int> rankOf(const TestBackend& backend, const char* board, int value) {
    // Opens in the middle of a key, whose first quote comes from inBody. With num_of_winstreak and
    // 5 the body reads {"where": {"num_of_winstreak": {"$gte": 5}}, "count": 1, "limit": 0}.
    const std::string bound = std::string(board) + R"(": {"$gte": )" + std::to_string(value);
    const std::string asked = "/users?limit=0&count=1&where=%7B%22" + std::string(board) +
                              "%22%3A%7B%22%24gte%22%3A" + std::to_string(value) + "%7D%7D";
    const std::string inBody = R"({"where": {")" + bound + R"(}}, "count": 1, "limit": 0})";
    const auto count = [](const TestBackend::Reply& reply) {
        return static_cast<int>(reply.json()["count"].number());
    };
    return {count(backend.asPlayer("GET", asked)), count(backend.asPlayer("GET", "/users", inBody))};
}

TEST(RankTest, ARankCountsThePlayersAtOrAboveTheValueWhateverChanged) {
    const TestBackend backend;
    std::vector<TestBackend::Account> players;
    // Across the ranges of values that the backend counts together, and within one.
    for (int points : {0, 5, 5, 1500, 4000}) {
        // The streaks become 0, 5, 5, 2 and 3, so the second board has a tie as well and another
        // order than the first.
        players.push_back(
            backend.createUser({{keys::kTotalWinnings, points}, {keys::kWinStreak, points % 7}}));
    }
    // From here the rows change by an update, by a player's own request, by a deletion and by a
    // new ACL, since a rank must stay right after each kind of change.
    backend.updateUser(players[0].objectId, {{keys::kTotalWinnings, 1500}});
    backend.asPlayer("PUT", "/users/" + players[1].objectId, R"({"num_of_winstreak": 3})",
                     players[1].sessionToken);
    backend.asMaster("DELETE", "/users/" + players[4].objectId);
    // One that nobody may read any longer is no longer counted by a player's query.
    backend.asMaster("PUT", "/users/" + players[3].objectId, R"({"ACL": {}})");
    for (const char* board : {"num_of_total_winning", "num_of_winstreak"}) {
        // Takes in values that players hold, values just above them such as 6 and 1501, one below
        // all and one above all.
        for (int value : {-1, 0, 3, 5, 6, 1023, 1024, 1500, 1501, 4000, 5000}) {
            const auto [asked, counted] = rankOf(backend, board, value);
            EXPECT_EQ(asked, counted) << board << " " << value;
        }
    }
    // Pins the number itself, as two equal counts could both be wrong. Player 0 was raised to
    // 1500, player 3 at 1500 is hidden, and player 4 with 4000 is deleted, which leaves one.
    EXPECT_EQ(rankOf(backend, "num_of_total_winning", 1500).first, 1) << "the one at 1500 that is still seen";
}

}  // namespace
