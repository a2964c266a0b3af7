// What a player with a laptop, the public application id and the REST key cannot do to the backend.

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "App/Keys.h"
#include "tests/driver/TestBackend.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// Sends the backend what a player could send without the game, and checks that it gives away no
// hidden field and lets no limit be sidestepped. The same request goes out by several routes, such
// as a direct call, a method override, a batch or another spelling of the path, because a rule
// that holds on one route must hold on all of them. Limits are counted by client address, so the
// tests draw random addresses: one that is used up on purpose, and fresh ones to show that others
// are still served. Ordinary requests in between prove that the backend does not simply refuse
// everything.
class HostilePlayerTest : public testing::Test {
protected:
    /// An address of its own, as the proxy in front of the backend names it, so that no other test's brake
    /// is spent.
    static std::string freshAddress() {
        // 198.18 belongs to a range reserved for benchmarks. Two random parts give 65,536
        // addresses, so a clash between tests is unlikely but not impossible.
        std::random_device source;
        return "198.18." + std::to_string(source() % 256) + "." + std::to_string(source() % 256);
    }

    /// Whether an answer says anything of the rows that a query picked, or broke the backend.
    static bool tells(const TestBackend::Reply& reply) {
        // Looks for the keys that Parse puts around an answer: "results" for rows, "count" for a
        // number, "success" for a part of a batch that worked. A batch can return 200 although its
        // parts failed, so the status alone would not do.
        return reply.code == 500 || reply.body.find("\"results\"") != std::string::npos ||
               reply.body.find("\"count\"") != std::string::npos ||
               reply.body.find("\"success\"") != std::string::npos;
    }

    static std::string credentials(const std::string& username, const std::string& password) {
        return R"({"username": ")" + username + R"(", "password": ")" + password + R"("})";
    }

    static std::string pointer(const std::string& userId) {
        return R"({"__type": "Pointer", "className": "_User", "objectId": ")" + userId + "\"}";
    }

    const TestBackend& backend = TestBackend::shared();
};

TEST_F(HostilePlayerTest, NoFieldThatAPlayerMayNotReadCanBeAskedAbout) {
    const std::string facebookId = "sandbox" + TestBackend::uniqueEmail().substr(6, 12);
    // The picture's address contains the Facebook id, so a field that anyone may read could give
    // the hidden id away.
    const std::string imageUrl = "https://graph.example.org/" + facebookId + "/picture?type=normal";
    const std::string signUp = R"({"NickName": "Victim", "email": ")" + TestBackend::uniqueEmail() +
                               R"(", "imageURL": ")" + imageUrl + R"(", "authData": {"facebook": {"id": ")" +
                               facebookId + R"(", "access_token": ")" + backend.facebookToken(facebookId) +
                               "\"}}}";
    // A real Facebook sign-up, so that the victim has authData, an email and an FBId stored.
    // Asking about fields that are empty everywhere would prove little.
    const TestBackend::Reply created = backend.asPlayer("POST", "/users", signUp);
    ASSERT_EQ(created.code, 201) << created.body;
    const std::string victim = created.json()["objectId"].text();
    const std::string victimsToken = created.json()["sessionToken"].text();
    const auto player = backend.createUser();

    // Ends in a comma so that another condition can follow it within the same where object.
    const std::string byId = R"("objectId": ")" + victim + R"(", )";
    // A hidden field can leak without being shown: a count of 0 or 1 answers yes or no, and a sort
    // order betrays how values compare. So the list tries conditions on the field itself, the same
    // inside $or and subqueries, and sorting by it, also as the second key after a harmless one.
    const std::string asked[] = {
        R"({"where": {)" + byId +
            R"("authData.facebook.access_token": {"$gte": "e"}}, "count": 1, "limit": 0})",
        R"({"where": {"authData.facebook.id": {"$regex": "^sandbox"}}})",
        R"({"where": {"authData": {"$exists": true}}})",
        R"({"where": {"password": {"$regex": "^"}}})",
        R"({"where": {"_hashed_password": {"$exists": true}}})",
        R"({"where": {"email": {"$regex": "@"}}})",
        R"({"where": {"FBId": {"$exists": true}}})",
        R"({"where": {"sessionToken": {"$exists": true}}})",
        R"({"where": {"username": {"$gt": ""}}})",
        R"({"where": {"emailVerified": false}})",
        R"({"where": {"_rperm": {"$in": ["*"]}}})",
        R"({"where": {"ACL": {"$exists": true}}})",
        R"({"where": {"applied_changes": {"$exists": true}}})",
        R"({"where": {"$or": [{"NickName": "Victim"}, {"authData.facebook.id": {"$regex": "^s"}}]}})",
        R"({"where": {"objectId": {"$inQuery": {"className": "_User", "where": {"FBId": {"$exists": true}}}}}})",
        R"({"where": {"objectId": {"$select": {"query": {"className": "_User"}, "key": "email"}}}})",
        R"({"where": {"objectId": {"$dontSelect": {"query": {"className": "_User"}, "key": "username"}}}})",
        R"({"order": "authData", "limit": 1})",
        R"({"order": "-_hashed_password", "limit": 1})",
        R"({"order": "NickName,email", "limit": 1})",
    };
    // The empty string sends the requests without a session. A logged-in player must learn no more
    // than an anonymous one.
    for (const std::string& token : {std::string(), player.sessionToken}) {
        for (const std::string& query : asked) {
            EXPECT_FALSE(tells(backend.asPlayer("GET", "/users", query, token))) << query << token;
            EXPECT_FALSE(tells(backend.asPlayer("GET", "/classes/_User", query, token))) << query;
            // substr(1) drops the query's opening brace so that _method can go first: {"order":
            // "authData", "limit": 1} becomes {"_method": "GET", "order": "authData", "limit": 1}.
            // Parse then treats the POST as a GET.
            const std::string overridden = R"({"_method": "GET", )" + query.substr(1);
            EXPECT_FALSE(tells(backend.asPlayer("POST", "/classes/_User", overridden, token))) << overridden;
            const std::string batch =
                R"({"requests": [{"method": "GET", "path": "/parse/users", "body": )" + query + "}]}";
            EXPECT_FALSE(tells(backend.asPlayer("POST", "/batch", batch, token))) << batch;
        }
    }
    // The same kind of question in the URL instead of the body:
    // where={"authData.facebook.id":{"$regex":"^s"}}.
    EXPECT_FALSE(tells(backend.asPlayer("GET",
                                        "/users?count=1&limit=0&where=%7B%22authData.facebook.id%22:"
                                        "%7B%22$regex%22:%22%5Es%22%7D%7D")));
    // The capital letter checks that the rule does not hang on the exact spelling of the path. The
    // minus sign asks for descending order.
    EXPECT_FALSE(tells(backend.asPlayer("GET", "/Users?order=-authData")));

    // What the game asks still works.
    const TestBackend::Reply rank = backend.asPlayer(
        "GET", "/users", R"({"where": {"num_of_total_winning": {"$gte": 0}}, "count": 1, "limit": 0})");
    EXPECT_EQ(rank.code, 200) << rank.body;
    // A leaderboard query: sorting as such stays allowed, as long as the field is a public one.
    EXPECT_EQ(backend.asPlayer("GET", "/users?limit=50&order=-num_of_winstreak").code, 200);

    // The picture's address names the account, not its Facebook id, to everyone.
    for (const std::string& token : {std::string(), victimsToken}) {
        const std::string seen =
            backend.asPlayer("GET", "/users/" + victim, {}, token).json()["imageURL"].text();
        // "/picture" shows that an address is still given, since an empty field would satisfy the
        // second matcher. The victim's own session gets the same rewritten address.
        EXPECT_THAT(seen, AllOf(HasSubstr("/picture"), Not(HasSubstr(facebookId))));
    }
    // Newest first, so that the victim, created in this test, is among the rows returned.
    EXPECT_THAT(backend.asPlayer("GET", "/users?limit=1000&order=-createdAt").body,
                Not(HasSubstr(facebookId)));
}

TEST_F(HostilePlayerTest, EverySpellingOfAPasswordCheckIsBraked) {
    const std::string guesser = freshAddress();
    const auto account = backend.createUser();
    // Each guess uses a new name, so no account's lock gets in the way and what is measured is the
    // limit of the address alone.
    const auto check = [&](int guess) {
        const std::string name = "nobody" + std::to_string(guess);
        const std::string query = "?username=" + name + "&password=x";
        const std::string body = credentials(name, "x");
        const std::string inBatch = R"({"requests": [{"method": "POST", "path": ")";
        // Takes turns through eight spellings: guess 10 gives 2 and so /LOGIN, guess 14 gives 6
        // and so a batch. They differ in case, a trailing "/.", a doubled slash, the method and
        // the wrapping.
        switch (guess % 8) {
            case 0: return backend.asPlayer("GET", "/login" + query, {}, {}, guesser);
            case 1: return backend.asPlayer("GET", "/login/." + query, {}, {}, guesser);
            case 2: return backend.asPlayer("POST", "/LOGIN", body, {}, guesser);
            case 3: return backend.asPlayer("GET", "/VERIFYPASSWORD" + query, {}, {}, guesser);
            case 4: return backend.asPlayer("POST", "/verifyPassword/.", body, {}, guesser);
            case 5: return backend.asPlayer("POST", "//login", body, {}, guesser);
            case 6:
                return backend.asPlayer("POST", "/batch",
                                        inBatch + R"(/parse/login/.", "body": )" + body + "}]}", {}, guesser);
            default:
                return backend.asPlayer("POST", "/batch",
                                        inBatch + R"(/parse/Login", "body": )" + body + "}]}", {}, guesser);
        }
    };
    int answered = 0;
    for (int guess = 0; guess < 180; ++guess) {
        const TestBackend::Reply reply = check(guess);
        // An odd spelling may be refused, but it must not make the backend fail.
        EXPECT_NE(reply.code, 500) << guess << reply.body;
        // Counts the replies that really checked a password. The text is searched for because a
        // batch wraps the login's error in its own reply, and a spelling that was turned away for
        // another reason tells the guesser nothing.
        answered += reply.code != 429 &&
                    reply.body.find("\"error\":\"Invalid username/password.\"") != std::string::npos;
    }
    // 180 guesses were sent. If each spelling had an allowance of its own, the sum could climb
    // past this bound.
    EXPECT_LE(answered, 100);
    // The right password is refused from the used-up address and accepted from a fresh one, so it
    // is the address that is braked and not the account.
    EXPECT_EQ(
        backend.asPlayer("POST", "/login", credentials(account.username, account.password), {}, guesser).code,
        429);
    EXPECT_EQ(
        backend
            .asPlayer("POST", "/login", credentials(account.username, account.password), {}, freshAddress())
            .code,
        200);
}

TEST_F(HostilePlayerTest, AResetIsAnsweredAlikeForEveryAddressAndSendsAFewMails) {
    const std::string asker = freshAddress();
    const auto reset = [&](const std::string& email, const std::string& from) {
        return backend.asPlayer("POST", "/requestPasswordReset", R"({"email": ")" + email + R"("})", {},
                                from);
    };
    const auto known = backend.createUser();
    // Two fresh addresses, so that neither answer is shaped by a limit that the other request had
    // already used.
    const TestBackend::Reply forKnown = reset(known.username, freshAddress());
    const TestBackend::Reply forUnknown = reset(TestBackend::uniqueEmail(), freshAddress());
    EXPECT_EQ(forKnown.code, 200);
    EXPECT_EQ(forUnknown.code, forKnown.code);
    // The body counts as much as the status, since any difference in wording would tell which
    // address has an account.
    EXPECT_EQ(forUnknown.body, forKnown.body);

    // With the one above, eleven requests for one account, each from a new address. A limit by
    // sender would not hold them back, so the bound of three mails has to come from the account
    // asked about.
    for (int again = 0; again < 10; ++again) {
        reset(known.username, freshAddress());
    }
    EXPECT_LE(backend.mailsTo(known.username), 3);

    std::vector<std::string> others;
    int refused = 0;
    // Now the other way round: one sender and fourteen accounts, each asked about once, so that
    // only the sender's limit can apply.
    for (int other = 0; other < 14; ++other) {
        others.push_back(backend.createUser().username);
        refused += reset(others.back(), asker).code == 429;
    }
    // Mail must have gone out at all, or the upper bound below would hold for an empty outbox.
    ASSERT_FALSE(backend.mailTo(others.front()).empty());
    const auto toOthers = [&](const std::string& mail) {
        // The line break after the address makes it match as a whole, not as the beginning of a
        // longer one.
        return std::ranges::any_of(
            others, [&](const std::string& to) { return mail.starts_with("To: " + to + "\n"); });
    };
    // Both bounds describe the same limit: of fourteen requests ten may send a mail, so at least
    // four are refused.
    EXPECT_LE(std::ranges::count_if(backend.mails(), toOthers), 10);
    EXPECT_GE(refused, 4);
}

TEST_F(HostilePlayerTest, AnonymousJunkIsRefused) {
    const std::string spammer = freshAddress();
    int created = 0;
    // Forty sign-ups from one address, each with a new email, so a refusal is not due to a name
    // already taken.
    for (int signUp = 0; signUp < 40; ++signUp) {
        const std::string address = TestBackend::uniqueEmail();
        created += backend.asPlayer("POST", "/users", credentials(address, "p"), {}, spammer).code == 201;
    }
    EXPECT_LE(created, 30);
    // The lower bound shows that the first sign-ups do go through and that it is the number which
    // is limited.
    EXPECT_GE(created, 1);
    EXPECT_EQ(
        backend.asPlayer("POST", "/users", credentials(TestBackend::uniqueEmail(), "p"), {}, freshAddress())
            .code,
        201);
    // Nor do a batch's sign-ups and resets slip past the brakes.
    for (const std::string path : {"/parse/users", "users", "/parse/requestPasswordReset/."}) {
        // A reset takes an email and a sign-up takes a name and password, so each path gets a body
        // that would be valid for it. Otherwise the refusal could come from the body.
        const std::string body = path.find("Reset") == std::string::npos
                                     ? credentials(TestBackend::uniqueEmail(), "p")
                                     : R"({"email": ")" + TestBackend::uniqueEmail() + "\"}";
        std::string batch = R"({"requests": [{"method": "POST", "path": ")";
        batch.append(path).append(R"(", "body": )").append(body).append("}]}");
        // The spammer's address has already gone past its sign-up limit, so a "success" would mean
        // that a batch is not counted like a direct request.
        EXPECT_FALSE(tells(backend.asPlayer("POST", "/batch", batch, {}, spammer))) << batch;
    }

    // 61,440 characters, far more than a nickname needs.
    const std::string longName(60 * 1024, 'n');
    const std::string withLongName = R"({"username": ")" + TestBackend::uniqueEmail() +
                                     R"(", "password": "p", "NickName": ")" + longName + "\"}";
    // Sent from a fresh address, so that the refusal is due to the name's length and not to the
    // sign-ups counted above.
    EXPECT_EQ(backend.asPlayer("POST", "/users", withLongName, {}, freshAddress()).code / 100, 4);
    const auto player = backend.createUser();
    const std::string me = "/users/" + player.objectId;
    EXPECT_EQ(
        backend.asPlayer("PUT", me, R"({"NickName": ")" + longName + "\"}", player.sessionToken).code / 100,
        4);
    // A normal name, with a space in it, passes, so the check is on the size and not on changing
    // the name.
    EXPECT_EQ(backend.asPlayer("PUT", me, R"({"NickName": "Ann Marie"})", player.sessionToken).code, 200);

    const std::string installation = R"({"deviceType": "android", "installationId": ")" +
                                     TestBackend::uniqueEmail().substr(6, 20) + R"("})";
    // Refused for want of a session: the same body is accepted further down once the player's
    // token goes with it.
    EXPECT_EQ(backend.asPlayer("POST", "/installations", installation).code / 100, 4);
    const std::string channels = R"({"deviceType": "android", "channels": [")" + std::string(50 * 1024, 'c') +
                                 R"("], "installationId": "abc"})";
    // Here the session is valid and it is the channel name of 51,200 characters that is refused.
    EXPECT_EQ(backend.asPlayer("POST", "/installations", channels, player.sessionToken).code / 100, 4);
    EXPECT_EQ(backend.asPlayer("POST", "/installations", installation, player.sessionToken).code, 201);

    const std::string role = R"({"name": "admins", "ACL": {"*": {"read": true, "write": true}}})";
    // Roles can be reached by their own route and as the class _Role, and both must be closed,
    // since a role can carry rights over other rows.
    EXPECT_EQ(backend.asPlayer("POST", "/roles", role, player.sessionToken).code / 100, 4);
    EXPECT_EQ(backend.asPlayer("POST", "/classes/_Role", role, player.sessionToken).code / 100, 4);
    EXPECT_EQ(
        backend.asPlayer("POST", "/schemas/Junk", R"({"className": "Junk"})", player.sessionToken).code / 100,
        4);

    // The first element spells out std::pair so that the list's type can be deduced; the others
    // convert to it. None of the requests sends a token, and these routes have no answer without
    // one.
    for (const auto& [method, path] :
         {std::pair{"POST", "/upgradeToRevocableSession"}, {"GET", "/sessions/me"}, {"GET", "/users/me"}}) {
        EXPECT_EQ(backend.asPlayer(method, path, "{}").code / 100, 4) << path;
    }
}

TEST_F(HostilePlayerTest, AFriendshipNeedsTheOtherSidesRequest) {
    const auto accepter = backend.createUser();
    const auto asker = backend.createUser();
    const auto stranger = backend.createUser();
    // The accepter is user_id and the asker friend_id. The same text is posted three times below,
    // so only the stored requests change between the attempts.
    const std::string friendship =
        R"({"user_id": )" + pointer(accepter.objectId) + R"(, "friend_id": )" + pointer(asker.objectId) + "}";
    EXPECT_EQ(backend.asPlayer("POST", "/classes/Friends", friendship, accepter.sessionToken).code / 100, 4)
        << "nobody asked";

    // Only the asker may ask, and nobody but the backend reads who asked whom.
    const std::string request =
        R"({"from": )" + pointer(asker.objectId) + R"(, "to": )" + pointer(accepter.objectId) + "}";
    // The stranger's session does not match the "from" of the request, so nobody can ask in
    // another's name and then be accepted.
    EXPECT_EQ(backend.asPlayer("POST", "/classes/FriendRequest", request, stranger.sessionToken).code / 100,
              4);
    EXPECT_EQ(backend.asPlayer("POST", "/classes/FriendRequest", request).code / 100, 4);
    // A genuine request to the same accepter, but from the wrong person.
    backend.requestFriendship(stranger, accepter.objectId);
    // The accepter may not list the requests either, not even those made to them.
    EXPECT_FALSE(tells(backend.asPlayer("GET", "/classes/FriendRequest", "{}", accepter.sessionToken)));
    // A request to the accepter exists by now, so the backend must compare who asked and not
    // merely find that somebody did.
    EXPECT_EQ(backend.asPlayer("POST", "/classes/Friends", friendship, accepter.sessionToken).code / 100, 4)
        << "somebody else asked";

    backend.requestFriendship(asker, accepter.objectId);
    // The body and session that were refused twice now succeed, and the asker's own request is all
    // that was added.
    EXPECT_EQ(backend.asPlayer("POST", "/classes/Friends", friendship, accepter.sessionToken).code, 201);
}

}  // namespace
