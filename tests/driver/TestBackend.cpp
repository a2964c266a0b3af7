/*
 * Starts a throwaway backend as a detached Node process and speaks to it over HTTP with libcurl.
 * The two sides meet in a folder under /tmp: status.json brings the address and the keys to the
 * constructor, the port file confirms what a signal has done, and mails and the log are read from
 * there. Requests go from asMaster() or asPlayer(), which add the credentials, through request()
 * to transfer(). Those two hand back refusals as plain replies, while helpers built on succeeded()
 * throw. Signals that would disturb other tests are refused on the shared instance.
 */
#include "tests/driver/TestBackend.h"

#include <cjson/cJSON.h>
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "App/Counters.h"
#include "referee/verdict/Verdict.h"
#include "tests/rig/LoopbackReferee.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

/// The fields that only the backend's ledger writes.
bool isRecordField(const std::string& key) {
    return key == "unlocked_strikers" || counters::isCounter(key);
}

// A file that cannot be opened gives an empty text, not an error, so callers can poll for one that
// does not exist yet.
std::string contentsOf(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The condition is tested before the clock, so it runs at least once, and once more after the last
// sleep even if the limit has passed meanwhile.
template <class Condition>
bool waitFor(std::chrono::seconds limit, const Condition& condition) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Digits only, so the name fits unquoted into a path, a shell command and an e-mail address.
std::string randomName() {
    std::random_device source;
    return std::to_string(source()) + std::to_string(source());
}

// ctest runs each test as a child process, so its pid is the one number that all tests of a run
// have in common. The kernel ends the name in comm with a line break, hence the "ctest\n". Under
// any other parent the process owns its backend itself.
int ownerOfRun() {
    const int parent = getppid();
    return contentsOf("/proc/" + std::to_string(parent) + "/comm") == "ctest\n" ? parent : getpid();
}

std::string toJson(const TestBackend::Fields& fields) {
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> object(cJSON_CreateObject(), cJSON_Delete);
    for (const auto& [key, value] : fields) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            cJSON_AddStringToObject(object.get(), key.c_str(), text->c_str());
        } else {
            // Not a string, so an int or a double: a null pointer here means a double.
            const int* whole = std::get_if<int>(&value);
            cJSON_AddNumberToObject(object.get(), key.c_str(), whole ? *whole : std::get<double>(value));
        }
    }
    // The std::string is built from the printed text before the temporary pointer frees it at the
    // end of the statement.
    return std::unique_ptr<char, decltype(&cJSON_free)>(cJSON_Print(object.get()), cJSON_free).get();
}

// When no response comes at all, the code stays 0 and the body holds whatever had arrived;
// succeeded() then throws, as 0 / 100 is not 2.
TestBackend::Reply transfer(const std::string& method, const std::string& url, const std::string& body,
                            const std::vector<std::string>& headers) {
    TestBackend::Reply reply;
    curl_slist* lines = nullptr;
    for (const std::string& header : headers) {
        lines = curl_slist_append(lines, header.c_str());
    }
    // Without a capture the lambda converts to the plain function pointer that libcurl calls, so
    // the target string comes in through CURLOPT_WRITEDATA. Returning fewer bytes than were given
    // would abort the transfer.
    const curl_write_callback append = [](char* bytes, std::size_t, std::size_t count, void* text) {
        static_cast<std::string*>(text)->append(bytes, count);
        return count;
    };
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // This replaces only the verb. A GET can therefore carry a body, as find() needs, although a
    // body alone would make it a POST.
    if (!method.empty()) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // libcurl keeps the pointer and does not copy the body, which must live until the transfer is
    // done.
    if (!body.empty()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
    // Keeps a proxy named in the environment from being asked for the backend's local address.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    reply.code = static_cast<int>(code);
    curl_easy_cleanup(curl);
    // The handle refers to this list without owning it, so the list goes last.
    curl_slist_free_all(lines);
    return reply;
}

// Integer division takes the whole 2xx class: 201 / 100 is 2, while 302 and 404 give 3 and 4 and
// throw.
JsonView succeeded(const TestBackend::Reply& reply) {
    if (reply.code / 100 != 2) {
        throw std::runtime_error("The backend answered " + std::to_string(reply.code) + " " + reply.body);
    }
    return reply.json();
}

/// The relays of the tests run the rig's own referee, so the backend pays by its verdicts, unless the
/// environment names another referee's key.
std::string refereeSetting() {
    // A std::string_view must not be made from null, which getenv() answers for an unset variable.
    const char* key = std::getenv("BRIMSTALL_REFEREE_PUBLIC_KEY");
    const std::string_view given = key ? key : "";
    // Exactly 64 hex digits count as a key; anything else, such as an empty or a shortened value,
    // falls back to the rig's key.
    const bool isKey = given.size() == 64 && given.find_first_not_of("0123456789abcdefABCDEF") == given.npos;
    const std::string rigKey =
        verdict::toHex(verdict::SigningKey::fromHex(LoopbackReferee::kKeySeed)->publicKey());
    return "BRIMSTALL_REFEREE_PUBLIC_KEY=" + (isKey ? std::string(given) : rigKey);
}

/// Starts throwaway-backend.mjs with the arguments after its first two, and answers what it reports once it
/// is ready.
JsonView runThrowaway(const std::string& folder, int ownerPid, const std::string& arguments) {
    // Several tests may get here at once. All but one of the scripts then find the folder taken, and end.
    const std::string command =
        "BRIMSTALL_REPLAY_PROGRAM='" BRIMSTALL_REPLAY_PROGRAM "' " + refereeSetting() +
        " setsid -f node '" BRIMSTALL_SOURCE_DIR "/tests/driver/throwaway-backend.mjs' " + folder + " " +
        std::to_string(ownerPid) + " " + arguments + " </dev/null >/dev/null 2>&1";
    // An existing folder means that another caller has launched the script, and only the wait
    // below remains. `setsid -f` returns once it has forked, so status 0 tells of the launch and
    // not of a running backend.
    if (!fs::exists(folder) && std::system(command.c_str()) != 0)
        throw std::runtime_error("Failed: " + command);

    const std::string statusFile = folder + "/status.json";
    if (!waitFor(120s, [&] { return fs::exists(statusFile); }))
        throw std::runtime_error("No answer to: " + command);
    JsonView status(contentsOf(statusFile));
    // A failed start is reported through the same file, so waiting for the file alone would not
    // do.
    if (status["error"].exists())
        throw std::runtime_error("The backend did not start: " + status["error"].text());
    return status;
}

/// What the command prints before its first line break.
std::string firstLineOf(const std::string& command) {
    const std::unique_ptr<FILE, decltype(&pclose)> output(popen(command.c_str(), "r"), pclose);
    std::string line(4096, '\0');
    // Success is judged by the output: a command that prints nothing throws, whatever its exit
    // status.
    if (!output || !std::fgets(line.data(), static_cast<int>(line.size()), output.get()))
        throw std::runtime_error("Failed: " + command);
    return line.substr(0, line.find('\n'));
}

}  // namespace

// Test processes under a ctest with pid 4321 all arrive at /tmp/brimstall-backend-4321-shared, so
// the first starts the backend and the others read its status. `isPrivate` stays false, so the
// destructor leaves it running for them.
TestBackend& TestBackend::shared() {
    static TestBackend backend(ownerOfRun(), "shared");
    return backend;
}

// The random name gives a folder that nobody else uses, so a new process is launched. `isPrivate`
// is set here and not in the common constructor, which shared() uses too.
TestBackend::TestBackend() : TestBackend(getpid(), randomName()) {
    isPrivate = true;
}

TestBackend::TestBackend(std::chrono::seconds sessionLength)
    : TestBackend(getpid(), randomName(), sessionLength) {
    isPrivate = true;
}

TestBackend::TestBackend(const std::string& databaseUrl)
    : TestBackend(getpid(), randomName(), {}, databaseUrl) {
    isPrivate = true;
}

// Neither the folder nor the pid is kept, so the caller cannot signal this server; TestDatabase is
// for tests that must stop one.
std::string TestBackend::startDatabase() {
    return runThrowaway("/tmp/brimstall-database-" + randomName(), getpid(), "0 database")["uri"].text();
}

TestBackend::TestBackend(int ownerPid, const std::string& name, std::chrono::seconds sessionLength,
                         const std::string& databaseUrl)
    : folder("/tmp/brimstall-backend-" + std::to_string(ownerPid) + "-" + name) {
    // A session length of 10 s without a database becomes the arguments "10 ''"; the quotes keep
    // the empty URL in its place as an argument.
    const JsonView status =
        runThrowaway(folder, ownerPid, std::to_string(sessionLength.count()) + " '" + databaseUrl + "'");
    baseUrl = status["url"].text();
    appId = status["appId"].text();
    restKey = status["restKey"].text();
    masterKey = status["masterKey"].text();
    sandboxBaseUrl = status["sandboxUrl"].text();
    sandboxKeyFile = status["sandboxKeyFile"].text();
    // The launch through the shell and setsid does not yield the pid, so it has to come from the
    // script's own report. Every signal goes to it.
    pid = status["pid"].number();
}

// The folder's disappearance is the sign that the script has cleaned up. After 30 seconds the wait
// simply ends, because a destructor must not throw.
TestBackend::~TestBackend() {
    if (isPrivate && ::kill(pid, SIGTERM) == 0)
        waitFor(30s, [this] { return access(folder.c_str(), F_OK) != 0; });
}

void TestBackend::stop() const {
    signalPort(SIGUSR1, "closed");
}

void TestBackend::start() const {
    signalPort(SIGUSR2, "open");
}

void TestBackend::kill() {
    if (!isPrivate) throw std::logic_error("Other tests use the shared backend");
    if (::kill(pid, SIGKILL) != 0) throw std::runtime_error("The backend could not be killed");
    // Signal 0 delivers nothing and only asks whether the process exists. It is not a child of
    // this one, so waitpid() could not tell.
    waitFor(30s, [this] { return ::kill(pid, 0) != 0; });
    // From here on the destructor sends nothing to this pid, which the system may give to another
    // process, and stop(), start() and a second kill() throw.
    isPrivate = false;
    // SIGKILL leaves the script no chance to remove its folder.
    fs::remove_all(folder);
}

void TestBackend::loseNextAnswer() const {
    signalPort(SIGHUP, "losing");
}

// The old port file goes first; otherwise a second stop() would read the "closed" of the first and
// return before the signal had worked. A missing or half-written file does not match and is read
// again.
void TestBackend::signalPort(int signal, const std::string& state) const {
    if (!isPrivate) throw std::logic_error("Other tests use the shared backend");
    const std::string file = folder + "/port";
    fs::remove(file);
    if (::kill(pid, signal) != 0 || !waitFor(30s, [&] { return contentsOf(file) == state; }))
        throw std::runtime_error("The backend did not say that its port is " + state);
}

std::string TestBackend::uniqueEmail() {
    return "tester" + randomName() + "@example.com";
}

std::string TestBackend::facebookToken(const std::string& facebookId, int secondsToLive) const {
    return firstLineOf("node '" BRIMSTALL_SOURCE_DIR "/tests/driver/sandbox-token.mjs' '" + sandboxKeyFile +
                       "' '" + facebookId + "' " + std::to_string(secondsToLive));
}

// Only the first line of the script's output comes back, so the purchase or the refusal has to fit
// on one.
std::string TestBackend::verifyPurchase(const std::string& receipt) const {
    return firstLineOf("node '" BRIMSTALL_SOURCE_DIR "/tests/driver/verify-purchase.mjs' '" + sandboxBaseUrl +
                       "' '" + receipt + "'");
}

TestBackend::Reply TestBackend::askSandbox(const std::string& path, const std::string& body) const {
    return transfer("POST", sandboxBaseUrl + path, body, {"Content-Type: application/json"});
}

TestBackend::Account TestBackend::createUser(const Fields& fields) const {
    const std::string address = uniqueEmail();
    // A player signs up with a new player's record, which only the backend changes afterwards; a test's
    // own counters are set with the master key, as an account from before the ledger would have them.
    Fields own;
    // With {"NickName": "Ann", "unlocked_strikers": "1,2"}, the name goes into the sign-up and the
    // strikers into a later update with the master key.
    Fields record;
    for (const auto& [key, value] : fields) {
        (isRecordField(key) ? record : own).emplace(key, value);
    }
    // insert() leaves existing keys alone, so the test's own values win over these defaults.
    own.insert({{"username", address},
                {"email", address},
                {"password", "correct horse"},
                {"NickName", "Tester"},
                {"onesignal_key", ""}});
    // Each from an address of its own, as players are, so that the brake on sign-ups from one address holds
    // none of them up.
    std::random_device source;
    const std::string from =
        "198.19." + std::to_string(source() % 256) + "." + std::to_string(source() % 256);
    const JsonView created = succeeded(asPlayer("POST", "/users", toJson(own), {}, from));
    if (!record.empty()) updateUser(created["objectId"].text(), record);
    // Read from `own` and not from `address`, as the test may have chosen another username or
    // password.
    return {created["objectId"].text(), std::get<std::string>(own["username"]),
            std::get<std::string>(own["password"]), created["sessionToken"].text()};
}

std::vector<JsonView> TestBackend::ledger(const std::string& objectId) const {
    const std::string body = R"({"player": ")" + objectId + "\"}";
    return succeeded(asMaster("POST", "/functions/audit", body))["result"]["entries"].items();
}

// Each differing key is added with a space before it, so a result may read " unlocked_strikers".
std::string TestBackend::balanced(const std::string& objectId) const {
    const std::string body = R"({"player": ")" + objectId + "\"}";
    const JsonView audit = succeeded(asMaster("POST", "/functions/audit", body))["result"];
    std::string differences;
    for (const char* key : counters::kKeys) {
        if (audit["sums"][key].number() != audit["record"][key].number())
            differences += std::string(" ") + key;
    }
    // The record holds the strikers as text, so the ledger's ids 1, 2 and 5 are joined to "1,2,5".
    // The same ids in another order count as a difference.
    std::string strikers;
    for (const JsonView& id : audit["strikers"].items()) {
        strikers += (strikers.empty() ? "" : ",") + std::to_string(static_cast<int>(id.number()));
    }
    if (strikers != audit["record"]["unlocked_strikers"].text()) differences += " unlocked_strikers";
    return differences;
}

JsonView TestBackend::user(const std::string& objectId) const {
    return succeeded(asMaster("GET", "/users/" + objectId));
}

void TestBackend::updateUser(const std::string& objectId, const Fields& fields) const {
    succeeded(asMaster("PUT", "/users/" + objectId, toJson(fields)));
}

std::vector<JsonView> TestBackend::find(const std::string& className, const std::string& where) const {
    // Parse answers 100 rows by default, hence the explicit limit. `where` is pasted in as it is
    // and must be a JSON object.
    const std::string query = R"({"limit": 10000, "where": )" + where + "}";
    return succeeded(asMaster("GET", "/classes/" + className, query))["results"].items();
}

TestBackend::Reply TestBackend::asMaster(const std::string& method, const std::string& path,
                                         const std::string& body) const {
    return request(method, path, body, {"X-Parse-Master-Key: " + masterKey});
}

TestBackend::Reply TestBackend::asPlayer(const std::string& method, const std::string& path,
                                         const std::string& body, const std::string& sessionToken,
                                         const std::string& address) const {
    // libcurl leaves out a header that has no value.
    return request(method, path, body,
                   {"X-Parse-REST-API-Key: " + restKey, "X-Parse-Session-Token: " + sessionToken,
                    "X-Forwarded-For: " + address});
}

TestBackend::Reply TestBackend::request(const std::string& method, const std::string& path,
                                        const std::string& body, std::vector<std::string> headers) const {
    headers.insert(headers.end(), {"X-Parse-Application-Id: " + appId, "Content-Type: application/json"});
    return transfer(method, baseUrl + path, body, headers);
}

// With no method set, libcurl picks GET or POST by the form, and follows a redirected POST with a
// GET as browsers do.
TestBackend::Reply TestBackend::browse(const std::string& url, const std::string& form) {
    return transfer({}, url, form, {});
}

std::string TestBackend::mailTo(const std::string& address) const {
    std::string mail;
    const bool found = waitFor(10s, [&] {
        std::error_code noFolderYet;
        // With an error code, a missing folder yields an empty range instead of an exception, and
        // the polling goes on.
        for (const fs::directory_entry& file : fs::directory_iterator(folder + "/mail", noFolderYet)) {
            mail = file.path().extension() == ".eml" ? contentsOf(file) : "";
            // The line break makes the whole address match, not just its beginning.
            if (mail.starts_with("To: " + address + "\n")) return true;
        }
        return false;
    });
    // After a vain search `mail` may still hold a mail to somebody else.
    return found ? mail : "";
}

int TestBackend::mailsTo(const std::string& address) const {
    // Called only for its wait. Mails that follow the first are counted if they are there by then.
    mailTo(address);
    return static_cast<int>(std::ranges::count_if(
        mails(), [&](const std::string& mail) { return mail.starts_with("To: " + address + "\n"); }));
}

// In the order of the directory, which need not be the order of sending.
std::vector<std::string> TestBackend::mails() const {
    std::vector<std::string> all;
    std::error_code noFolderYet;
    for (const fs::directory_entry& file : fs::directory_iterator(folder + "/mail", noFolderYet)) {
        if (file.path().extension() == ".eml") all.push_back(contentsOf(file));
    }
    return all;
}

// Sent with the sender's session and not the master key, so the backend applies a player's rights
// to it.
void TestBackend::requestFriendship(const Account& from, const std::string& toUserId) const {
    const auto pointer = [](const std::string& id) {
        return R"({"__type": "Pointer", "className": "_User", "objectId": ")" + id + "\"}";
    };
    succeeded(asPlayer("POST", "/classes/FriendRequest",
                       R"({"from": )" + pointer(from.objectId) + R"(, "to": )" + pointer(toUserId) + "}",
                       from.sessionToken));
}

std::string TestBackend::log() const {
    return contentsOf(folder + "/log");
}
