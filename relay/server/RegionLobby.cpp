#include "relay/server/RegionLobby.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <random>
#include <utility>

#include "relay/server/StoreConnection.h"

namespace relay {
namespace {

constexpr int kPageSize = 64;
// The relay waits on the store, so a store that hangs must not hang it for long.
constexpr std::chrono::milliseconds kStoreTimeout{1000};

// Each room is a hash: "s" its process, "n" its name, "l" its lobby's key, "o" its place in the region's
// order of creation, "f" its free seats, and "p:NAME" each listed property. A lobby is a sorted set of the
// rooms that want players, oldest first; each process keeps a set of its rooms' keys, and a key "alive:SELF"
// that lapses unless it renews it. The rooms of a process whose key has lapsed are passed over, and their
// names are free, since a process that was killed cannot take its rooms away.
constexpr const char* kPrefix = "relay:";

// Every script begins with this. The key is kPrefix's.
constexpr const char* kIsAlive = R"(
local function isAlive(process) return process and redis.call('EXISTS', 'relay:alive:' .. process) == 1 end
)";

constexpr const char* kRegister = R"(
local owner = redis.call('HGET', KEYS[1], 's')
if owner and owner ~= ARGV[1] and isAlive(owner) then return owner end
redis.call('DEL', KEYS[1])
redis.call('HSET', KEYS[1], 's', ARGV[1], 'n', ARGV[2], 'l', ARGV[3], 'o', redis.call('INCR', KEYS[3]), 'f', 0)
for i = 4, #ARGV, 2 do redis.call('HSET', KEYS[1], 'p:' .. ARGV[i], ARGV[i + 1]) end
redis.call('SADD', KEYS[2], KEYS[1])
return false
)";

constexpr const char* kList = R"(
if redis.call('HGET', KEYS[1], 's') ~= ARGV[1] then return false end
local lobby = redis.call('HGET', KEYS[1], 'l')
redis.call('HSET', KEYS[1], 'f', ARGV[2])
if tonumber(ARGV[2]) > 0 then
    redis.call('ZADD', lobby, redis.call('HGET', KEYS[1], 'o'), KEYS[1])
else
    redis.call('ZREM', lobby, KEYS[1])
end
return false
)";

constexpr const char* kRemove = R"(
if redis.call('HGET', KEYS[1], 's') == ARGV[1] then
    redis.call('ZREM', redis.call('HGET', KEYS[1], 'l'), KEYS[1])
    redis.call('DEL', KEYS[1])
end
redis.call('SREM', KEYS[2], KEYS[1])
return false
)";

constexpr const char* kForgetAll = R"(
for _, room in ipairs(redis.call('SMEMBERS', KEYS[1])) do
    if redis.call('HGET', room, 's') == ARGV[1] then
        redis.call('ZREM', redis.call('HGET', room, 'l'), room)
        redis.call('DEL', room)
    end
end
redis.call('DEL', KEYS[1])
return false
)";

// A room of a process that is not alive comes as an empty list, so that a short page still means the end.
constexpr const char* kPage = R"(
local rooms = {}
for _, room in ipairs(redis.call('ZRANGE', KEYS[1], ARGV[1], ARGV[1] + ARGV[2] - 1)) do
    rooms[#rooms + 1] = isAlive(redis.call('HGET', room, 's')) and redis.call('HGETALL', room) or {}
end
return rooms
)";

constexpr const char* kOwner = R"(
local owner = redis.call('HGET', KEYS[1], 's')
if owner and isAlive(owner) then return owner end
return false
)";

// The seat count is checked and lowered in one step, so no two processes can give away the same seat.
constexpr const char* kClaim = R"(
if not redis.call('ZSCORE', KEYS[2], KEYS[1]) or not isAlive(redis.call('HGET', KEYS[1], 's')) then
    return false
end
local free = redis.call('HINCRBY', KEYS[1], 'f', -1)
if free < 0 then
    redis.call('HINCRBY', KEYS[1], 'f', 1)
    return false
end
if free == 0 then redis.call('ZREM', KEYS[2], KEYS[1]) end
if ARGV[1] ~= '' then redis.call('SET', ARGV[1], KEYS[1], 'PX', ARGV[2]) end
return redis.call('HGET', KEYS[1], 's')
)";

// Lengths first, so that no two pairs of texts make the same key.
std::string sized(const std::string& text) {
    return std::to_string(text.size()) + ':' + text;
}

std::string roomKey(const std::string& application, const std::string& name) {
    return kPrefix + ("room:" + sized(application)) + name;
}

std::string lobbyKey(const std::string& application, const std::string& lobbyName, int maxPlayers) {
    return kPrefix + ("lobby:" + sized(application)) + sized(lobbyName) + std::to_string(maxPlayers);
}

std::string ticketKey(const Ticket& ticket) {
    std::string key = kPrefix + std::string("ticket:");
    for (const std::uint8_t byte : ticket) {
        key += "0123456789abcdef"[byte >> 4];
        key += "0123456789abcdef"[byte & 15];
    }
    return key;
}

// Logs in when the address names a password. The reasons for a refusal never hold it.
std::unique_ptr<StoreConnection> open(const StoreAddress& address, std::string& error) {
    std::unique_ptr<StoreConnection> connection = StoreConnection::open(address, kStoreTimeout, error);
    if (!connection || !address.password) return connection;
    std::vector<std::string> words{"AUTH"};
    if (!address.user.empty()) words.push_back(address.user);
    words.push_back(*address.password);
    const StoreConnection::Reply reply = connection->command(words);
    if (reply && reply->type == REDIS_REPLY_STATUS) return connection;
    error = !reply ? connection->error()
            : reply->type == REDIS_REPLY_ERROR
                ? "it refused the login: " + std::string(reply->str, reply->len)
                : "it answered the login with something else";
    return nullptr;
}

}  // namespace

struct RegionLobby::Reply {
    explicit Reply(StoreConnection::Reply reply) : reply(std::move(reply)) {}

    bool isText() const { return reply->type == REDIS_REPLY_STRING; }
    std::string text() const { return {reply->str, reply->len}; }

    StoreConnection::Reply reply;
};

std::unique_ptr<RegionLobby> RegionLobby::connect(const std::string& store, std::string self, Log log,
                                                  Milliseconds lease) {
    // A store that goes away must cost the relay only its region's lobby, not its life: a write to the closed
    // socket then fails with EPIPE, and is retried at the next request.
    std::signal(SIGPIPE, SIG_IGN);
    std::optional<StoreAddress> address = StoreAddress::parse(store);
    if (!address) return nullptr;
    std::unique_ptr<RegionLobby> lobby(
        new RegionLobby(std::move(*address), std::move(self), std::move(log), lease));
    if (!lobby->leave() || !lobby->keepAlive()) return nullptr;
    return lobby;
}

RegionLobby::RegionLobby(StoreAddress store, std::string self, Log log, Milliseconds lease)
    : store(std::move(store)), self(std::move(self)), log(std::move(log)), lease(lease) {}

RegionLobby::~RegionLobby() = default;

bool RegionLobby::keepAlive() {
    return run({"SET", kPrefix + ("alive:" + self), "1", "PX", std::to_string(lease.count())}) != nullptr;
}

bool RegionLobby::leave() {
    return script(kForgetAll, {kPrefix + ("owned:" + self)}, {self}) != nullptr;
}

std::unique_ptr<RegionLobby::Reply> RegionLobby::run(const std::vector<std::string>& arguments) {
    if (!connection) {
        std::string error;
        connection = open(store, error);
        // Said once, and again only when the reason changes, as each call tries once more.
        if (!connection && log && error != unreachable)
            log(LogLevel::Warning,
                "the region's lobby at " + store.describe() + " cannot be reached: " + error);
        unreachable = connection ? "" : error;
        if (!connection) return nullptr;
    }
    StoreConnection::Reply reply = connection->command(arguments);
    if (!reply) {
        if (log) log(LogLevel::Warning, "the region's lobby cannot be reached: " + connection->error());
        connection.reset();
        return nullptr;
    }
    auto owned = std::make_unique<Reply>(std::move(reply));
    if (owned->reply->type != REDIS_REPLY_ERROR) return owned;
    if (log) log(LogLevel::Warning, "the region's lobby refused: " + owned->text());
    return nullptr;
}

std::unique_ptr<RegionLobby::Reply> RegionLobby::script(const char* source,
                                                        const std::vector<std::string>& keys,
                                                        const std::vector<std::string>& values) {
    std::vector<std::string> arguments{"EVAL", kIsAlive + std::string(source), std::to_string(keys.size())};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    arguments.insert(arguments.end(), values.begin(), values.end());
    return run(arguments);
}

std::optional<std::string> RegionLobby::ownerOf(const std::string& application, const std::string& name) {
    const auto reply = script(kOwner, {roomKey(application, name)}, {});
    if (!reply || !reply->isText() || reply->text() == self) return std::nullopt;
    return reply->text();
}

std::optional<std::string> RegionLobby::registerRoom(const std::string& application, const std::string& name,
                                                     const RoomOptions& options) {
    std::vector<std::string> values{self, name, lobbyKey(application, options.lobbyName, options.maxPlayers)};
    for (const auto& [property, value] : options.properties) {
        values.push_back(property);
        values.push_back(std::to_string(value));
    }
    const auto reply = script(
        kRegister, {roomKey(application, name), kPrefix + ("owned:" + self), kPrefix + std::string("serial")},
        values);
    if (!reply || !reply->isText()) return std::nullopt;
    return reply->text();
}

void RegionLobby::list(const std::string& application, const std::string& name, int freeSeats) {
    script(kList, {roomKey(application, name)}, {self, std::to_string(freeSeats)});
}

void RegionLobby::remove(const std::string& application, const std::string& name) {
    script(kRemove, {roomKey(application, name), kPrefix + ("owned:" + self)}, {self});
}

std::optional<RegionLobby::Claim> RegionLobby::find(const std::string& application, const RoomSearch& search,
                                                    const Admits& admits, bool take) {
    const std::string lobby = lobbyKey(application, search.lobbyName, search.maxPlayers);
    for (int start = 0;; start += kPageSize) {
        const auto page = script(kPage, {lobby}, {std::to_string(start), std::to_string(kPageSize)});
        if (!page || page->reply->type != REDIS_REPLY_ARRAY || page->reply->elements == 0)
            return std::nullopt;
        for (std::size_t i = 0; i < page->reply->elements; ++i) {
            const redisReply& fields = *page->reply->element[i];
            Claim claim;
            RoomProperties properties;
            for (std::size_t f = 0; f + 1 < fields.elements; f += 2) {
                const std::string field(fields.element[f]->str, fields.element[f]->len);
                const std::string value(fields.element[f + 1]->str, fields.element[f + 1]->len);
                if (field == "s") claim.server = value;
                if (field == "n") claim.name = value;
                if (field.starts_with("p:"))
                    std::from_chars(value.data(), value.data() + value.size(), properties[field.substr(2)]);
            }
            if (claim.name.empty() || !admits(properties)) continue;
            if (claim.server == self) claim.server.clear();
            if (!take) return claim;
            std::string ticket;
            if (!claim.server.empty()) {
                static std::random_device entropy;
                std::ranges::generate(claim.ticket, [] { return static_cast<std::uint8_t>(entropy()); });
                ticket = ticketKey(claim.ticket);
            }
            const auto claimed = script(kClaim, {roomKey(application, claim.name), lobby},
                                        {ticket, std::to_string(kTicketLifetime.count())});
            if (claimed && claimed->isText()) return claim;
        }
        if (page->reply->elements < kPageSize) return std::nullopt;
    }
}

bool RegionLobby::redeem(const std::string& application, const std::string& name, const Ticket& ticket) {
    const auto reply = run({"GETDEL", ticketKey(ticket)});
    return reply && reply->isText() && reply->text() == roomKey(application, name);
}

}  // namespace relay
