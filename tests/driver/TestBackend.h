#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "tests/driver/JsonView.h"

/// A real backend on a free port, with a throw-away database. It ends, and its folder goes, with its owner,
/// also when that crashes. Whatever goes wrong in here throws.
class TestBackend {
public:
    using Fields = std::map<std::string, std::variant<int, double, std::string>>;

    struct Account {
        std::string objectId;
        /// Also the e-mail address, unless the fields said otherwise.
        std::string username;
        std::string password;
        std::string sessionToken;
    };

    struct Reply {
        int code = 0;
        std::string body;

        JsonView json() const { return JsonView(body); }
    };

    /// One for a whole ctest run; when run by hand, one for the process. Other tests' accounts are in it.
    static TestBackend& shared();

    /// A private, empty one, as the leaderboards need. Starting it takes a few seconds.
    TestBackend();
    /// A private one whose sessions end after `sessionLength` without use.
    explicit TestBackend(std::chrono::seconds sessionLength);
    /// A private one that keeps its data in an existing database, as one of several processes behind a load
    /// balancer would; on `port`, when not 0, as one started again in the place of one that died.
    explicit TestBackend(const std::string& databaseUrl, std::uint16_t port = 0);
    /// A PostgreSQL server of its own on the loopback address, which lasts as long as this process. Answers
    /// the URL of its database.
    static std::string startDatabase();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;
    ~TestBackend();

    /// Of a private backend only: it refuses every connection until start(), and keeps its data.
    void stop() const;
    void start() const;
    /// Of a private backend only: its process dies at once, whatever it was doing. Its data stays in the
    /// database that it was given; a sandbox of its own would live on.
    void kill();
    /// Of a private backend only: it makes the next update, but its answer is cut off.
    void loseNextAnswer() const;

    /// Ends in "/parse".
    const std::string& url() const { return baseUrl; }

    /// Signs up "Tester" with a unique address and a new player's counters, but for the given fields.
    Account createUser(const Fields& fields = {}) const;
    /// An address that no account has.
    static std::string uniqueEmail();

    /// A token for `facebookId` signed with the key of this backend's sandbox, as the sandbox makes them but
    /// for the id and the time to live, which it would never take from a client.
    std::string facebookToken(const std::string& facebookId, int secondsToLive = 3600) const;
    /// Where the platforms' sandbox of this backend answers.
    const std::string& sandboxUrl() const { return sandboxBaseUrl; }
    /// Asks the sandbox, as the game's Java side does, with the given JSON body; `path` begins with "/".
    Reply askSandbox(const std::string& path, const std::string& body) const;
    /// What the backend makes of a receipt, as it does when it grants a pack: the purchase that it names, as
    /// JSON, or why it is refused.
    std::string verifyPurchase(const std::string& receipt) const;

    // --- With the master key, which sees and may change everything ---

    JsonView user(const std::string& objectId) const;
    void updateUser(const std::string& objectId, const Fields& fields) const;
    /// The rows of "_User" or "Friends" that match a JSON condition.
    std::vector<JsonView> find(const std::string& className, const std::string& where = "{}") const;
    /// The player's rows in the ledger, oldest first: each with its "kind", and "refused" with a reason.
    std::vector<JsonView> ledger(const std::string& objectId) const;
    /// What of the player's record differs from the sums of its rows in the ledger; empty when they agree.
    std::string balanced(const std::string& objectId) const;
    Reply asMaster(const std::string& method, const std::string& path, const std::string& body = {}) const;

    /// With no more rights than the game has; from `address` as the proxy in front of a backend names it.
    Reply asPlayer(const std::string& method, const std::string& path, const std::string& body = {},
                   const std::string& sessionToken = {}, const std::string& address = {}) const;
    /// As a browser would: a GET, or with a form a POST.
    static Reply browse(const std::string& url, const std::string& form = {});

    /// Waits a few seconds for a mail to the address; empty when none comes.
    std::string mailTo(const std::string& address) const;
    /// How many mails have gone to the address, once the first has come or a few seconds have passed.
    int mailsTo(const std::string& address) const;
    /// Every mail sent so far.
    std::vector<std::string> mails() const;

    /// As the game's sender of friend requests stores one, which the other side may then accept.
    void requestFriendship(const Account& from, const std::string& toUserId) const;
    /// All that the backend has printed.
    std::string log() const;

private:
    TestBackend(int ownerPid, const std::string& name, std::chrono::seconds sessionLength = {},
                const std::string& databaseUrl = {}, std::uint16_t port = 0);
    void signalPort(int signal, const std::string& state) const;
    Reply request(const std::string& method, const std::string& path, const std::string& body,
                  std::vector<std::string> headers) const;

    std::string folder;
    std::string baseUrl;
    std::string appId;
    std::string restKey;
    std::string masterKey;
    std::string sandboxBaseUrl;
    std::string sandboxKeyFile;
    int pid = 0;
    bool isPrivate = false;
};
