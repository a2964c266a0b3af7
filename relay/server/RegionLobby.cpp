#include "relay/server/RegionLobby.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <random>
#include <utility>

#include "relay/server/RoomCache.h"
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

// A room's record is a hash, "a" the address that created it, "b" the bytes of its events, "l:NR" the lock
// of each seat that may ask after it and "p:NAME" each listed property, with a list of its events beside it.
// The index of all records, and one for each creating address, order them by when they lapse, which is when
// the store lets them go.
constexpr const char* kRecords = R"(
local function now()
    local time = redis.call('TIME')
    return tonumber(time[1]) * 1000 + math.floor(tonumber(time[2]) / 1000)
end
local function eventsOf(record) return 'relay:events:' .. string.sub(record, #'relay:record:' + 1) end
local function byAddress(address) return 'relay:records:' .. address end
local function drop(record)
    if not record then return end
    local address = redis.call('HGET', record, 'a')
    if address then redis.call('ZREM', byAddress(address), record) end
    redis.call('ZREM', 'relay:records', record)
    redis.call('DEL', record, eventsOf(record))
end
-- Makes way for a new record, its creator's oldest first.
local function open(record, address, maxRecords, maxPerAddress)
    local time = now()
    redis.call('ZREMRANGEBYSCORE', 'relay:records', '-inf', time)
    redis.call('ZREMRANGEBYSCORE', byAddress(address), '-inf', time)
    drop(record)
    if redis.call('ZCARD', byAddress(address)) >= maxPerAddress then
        drop(redis.call('ZRANGE', byAddress(address), 0, 0)[1])
    end
    if redis.call('ZCARD', 'relay:records') >= maxRecords then drop(redis.call('ZRANGE', 'relay:records', 0, 0)[1]) end
    redis.call('HSET', record, 'a', address, 'b', 0)
end
local function touch(record, lifetime)
    local lapses = now() + lifetime
    redis.call('ZADD', 'relay:records', lapses, record)
    redis.call('ZADD', byAddress(redis.call('HGET', record, 'a')), lapses, record)
    redis.call('PEXPIREAT', record, lapses)
    redis.call('PEXPIREAT', eventsOf(record), lapses)
end
local function push(record, event, maxEvents, maxBytes)
    local events = eventsOf(record)
    redis.call('RPUSH', events, event)
    local bytes = redis.call('HINCRBY', record, 'b', #event)
    while redis.call('LLEN', events) > maxEvents or bytes > maxBytes do
        bytes = redis.call('HINCRBY', record, 'b', -#redis.call('LPOP', events))
    end
end
)";

// ARGV: lifetime, the bounds of records and events, the creating address, the number of seats, then each
// seat's number and lock, the number of properties, then each one's name and value, then the events.
constexpr const char* kKeepRoom = R"(
local maxEvents, maxBytes = tonumber(ARGV[4]), tonumber(ARGV[5])
open(KEYS[1], ARGV[6], tonumber(ARGV[2]), tonumber(ARGV[3]))
local seats = tonumber(ARGV[7])
for i = 8, 7 + 2 * seats, 2 do redis.call('HSET', KEYS[1], 'l:' .. ARGV[i], ARGV[i + 1]) end
local first = 9 + 2 * seats
local properties = tonumber(ARGV[first - 1])
for i = first, first - 1 + 2 * properties, 2 do redis.call('HSET', KEYS[1], 'p:' .. ARGV[i], ARGV[i + 1]) end
for i = first + 2 * properties, #ARGV do push(KEYS[1], ARGV[i], maxEvents, maxBytes) end
touch(KEYS[1], tonumber(ARGV[1]))
return 1
)";

constexpr const char* kKeepSeat = R"(
if redis.call('EXISTS', KEYS[1]) == 0 then return false end
if ARGV[3] == '' then redis.call('HDEL', KEYS[1], 'l:' .. ARGV[2]) else redis.call('HSET', KEYS[1], 'l:' .. ARGV[2], ARGV[3]) end
touch(KEYS[1], tonumber(ARGV[1]))
return 1
)";

constexpr const char* kKeepEvent = R"(
if redis.call('EXISTS', KEYS[1]) == 0 then return false end
push(KEYS[1], ARGV[4], tonumber(ARGV[2]), tonumber(ARGV[3]))
touch(KEYS[1], tonumber(ARGV[1]))
return 1
)";

constexpr const char* kForgetRoom = R"(
drop(KEYS[1])
return false
)";

// Its fields, its events, and whether a live process holds the room.
constexpr const char* kLookUp = R"(
if redis.call('EXISTS', KEYS[1]) == 0 then return false end
return {redis.call('HGETALL', KEYS[1]), redis.call('LRANGE', eventsOf(KEYS[1]), 0, -1),
        isAlive(redis.call('HGET', KEYS[2], 's')) and 1 or 0}
)";

constexpr const char* kNameTaken = R"(
return (isAlive(redis.call('HGET', KEYS[1], 's')) or redis.call('EXISTS', KEYS[2]) == 1) and 1 or 0
)";

// Lengths first, so that no two pairs of texts make the same key.
std::string sized(const std::string& text) {
    return std::to_string(text.size()) + ':' + text;
}

std::string roomKey(const std::string& application, const std::string& name) {
    return kPrefix + ("room:" + sized(application)) + name;
}

std::string recordKey(const std::string& application, const std::string& name) {
    return kPrefix + ("record:" + sized(application)) + name;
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

// Logs in when the address names a password. Sets `refused` when the store answers and turns this process
// away, which trying again will not mend. The reasons for a failure never hold the password.
std::unique_ptr<StoreConnection> open(const StoreAddress& address, std::string& error, bool& refused) {
    std::unique_ptr<StoreConnection> connection =
        StoreConnection::open(address, kStoreTimeout, error, refused);
    if (!connection || !address.password) return connection;
    std::vector<std::string> words{"AUTH"};
    if (!address.user.empty()) words.push_back(address.user);
    words.push_back(*address.password);
    const StoreConnection::Reply reply = connection->command(words);
    if (reply && reply->type == REDIS_REPLY_STATUS) return connection;
    refused = reply && reply->type == REDIS_REPLY_ERROR;
    error = !reply    ? connection->error()
            : refused ? "it refused the login: " + std::string(reply->str, reply->len)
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
    bool refused = false;
    lobby->connection = open(lobby->store, lobby->unreachable, refused);
    if (refused) {
        if (lobby->log)
            lobby->log(LogLevel::Error, "the region's lobby at " + lobby->store.describe() +
                                            " turns this process away: " + lobby->unreachable);
        return nullptr;
    }
    // A store that is away now is tried again at each call; what is left of an earlier run is forgotten
    // when it answers.
    if (!lobby->connection) {
        lobby->retryAt = std::chrono::steady_clock::now() + kRetryInterval;
        return lobby;
    }
    lobby->unreachable.clear();
    if (!lobby->leave() || !lobby->keepAlive()) return nullptr;
    return lobby;
}

RegionLobby::RegionLobby(StoreAddress store, std::string self, Log log, Milliseconds lease)
    : store(std::move(store)), self(std::move(self)), log(std::move(log)), lease(lease) {}

RegionLobby::~RegionLobby() = default;

bool RegionLobby::keepAlive() {
    const bool wasAway = !connection;
    const bool alive =
        run({"SET", kPrefix + ("alive:" + self), "1", "PX", std::to_string(lease.count())}) != nullptr;
    if (wasAway && alive && log) log(LogLevel::Info, "the region's lobby answers again");
    return alive;
}

bool RegionLobby::leave() {
    return script(kForgetAll, {kPrefix + ("owned:" + self)}, {self}) != nullptr;
}

std::unique_ptr<RegionLobby::Reply> RegionLobby::run(const std::vector<std::string>& arguments) {
    if (!connection) {
        // A store that does not answer at all would hold up every call for its timeout.
        if (std::chrono::steady_clock::now() < retryAt) return nullptr;
        std::string error;
        bool refused = false;
        connection = open(store, error, refused);
        retryAt = std::chrono::steady_clock::now() + kRetryInterval;
        // Said once, and again only when the reason changes, as each call tries once more.
        if (!connection && log && error != unreachable)
            log(LogLevel::Warning, "the region's lobby at " + store.describe() + " cannot be reached: " +
                                       error + "; this process matches its own players until it answers");
        unreachable = connection ? "" : error;
        if (!connection) return nullptr;
    }
    StoreConnection::Reply reply = connection->command(arguments);
    if (!reply) {
        if (log)
            log(LogLevel::Warning, "the region's lobby cannot be reached: " + connection->error() +
                                       "; this process matches its own players until it answers");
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

namespace relay {
namespace {

std::string textOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string textOf(const redisReply& reply) {
    return {reply.str, reply.len};
}

// What every write of a record is bounded by.
std::vector<std::string> recordBounds() {
    return {std::to_string(RegionLobby::kRecordLifetime.count()), std::to_string(RoomCache::kMaxEvents),
            std::to_string(RoomCache::kMaxBytes)};
}

}  // namespace

std::unique_ptr<RegionLobby::Reply> RegionLobby::recordScript(const char* source,
                                                              const std::string& application,
                                                              const std::string& name,
                                                              const std::vector<std::string>& values) {
    return script((kRecords + std::string(source)).c_str(), {recordKey(application, name)}, values);
}

bool RegionLobby::keepRoom(const std::string& application, const std::string& name, const Record& record) {
    std::vector<std::string> values{
        std::to_string(kRecordLifetime.count()), std::to_string(kMaxRecords),
        std::to_string(kMaxPerAddress),          std::to_string(RoomCache::kMaxEvents),
        std::to_string(RoomCache::kMaxBytes),    std::to_string(record.creatorAddress),
        std::to_string(record.seats.size())};
    for (const auto& [playerNr, lock] : record.seats) {
        values.push_back(std::to_string(playerNr));
        values.push_back(textOf(lock));
    }
    values.push_back(std::to_string(record.properties.size()));
    for (const auto& [property, value] : record.properties) {
        values.push_back(property);
        values.push_back(std::to_string(value));
    }
    for (const Bytes& event : record.events) {
        values.push_back(textOf(event));
    }
    return recordScript(kKeepRoom, application, name, values) != nullptr;
}

bool RegionLobby::keepSeat(const std::string& application, const std::string& name, int playerNr,
                           const SeatLock& lock) {
    const auto reply =
        recordScript(kKeepSeat, application, name,
                     {std::to_string(kRecordLifetime.count()), std::to_string(playerNr), textOf(lock)});
    return reply && reply->reply->type == REDIS_REPLY_INTEGER;
}

bool RegionLobby::dropSeat(const std::string& application, const std::string& name, int playerNr) {
    const auto reply = recordScript(kKeepSeat, application, name,
                                    {std::to_string(kRecordLifetime.count()), std::to_string(playerNr), ""});
    return reply && reply->reply->type == REDIS_REPLY_INTEGER;
}

bool RegionLobby::keepEvent(const std::string& application, const std::string& name, const Bytes& event) {
    std::vector<std::string> values = recordBounds();
    values.push_back(textOf(event));
    const auto reply = recordScript(kKeepEvent, application, name, values);
    return reply && reply->reply->type == REDIS_REPLY_INTEGER;
}

void RegionLobby::forgetRoom(const std::string& application, const std::string& name) {
    recordScript(kForgetRoom, application, name, {});
}

std::optional<RegionLobby::Record> RegionLobby::lookUp(const std::string& application,
                                                       const std::string& name) {
    const auto reply = script((kRecords + std::string(kLookUp)).c_str(),
                              {recordKey(application, name), roomKey(application, name)}, {});
    if (!reply || reply->reply->type != REDIS_REPLY_ARRAY || reply->reply->elements != 3) return std::nullopt;
    const redisReply& fields = *reply->reply->element[0];
    const redisReply& events = *reply->reply->element[1];
    Record record;
    record.lives = reply->reply->element[2]->integer == 1;
    for (std::size_t f = 0; f + 1 < fields.elements; f += 2) {
        const std::string field = textOf(*fields.element[f]);
        const std::string value = textOf(*fields.element[f + 1]);
        if (field.starts_with("p:")) {
            int number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (error == std::errc() && end == value.data() + value.size())
                record.properties[field.substr(2)] = number;
            continue;
        }
        int playerNr = 0;
        SeatLock lock{};
        if (!field.starts_with("l:") || value.size() != lock.size()) continue;
        std::from_chars(field.data() + 2, field.data() + field.size(), playerNr);
        std::ranges::copy(value, lock.begin());
        record.seats.insert_or_assign(playerNr, lock);
    }
    for (std::size_t e = 0; e < events.elements; ++e) {
        const std::string event = textOf(*events.element[e]);
        record.events.emplace_back(event.begin(), event.end());
    }
    return record;
}

bool RegionLobby::isNameTaken(const std::string& application, const std::string& name) {
    const auto reply = script((kRecords + std::string(kNameTaken)).c_str(),
                              {roomKey(application, name), recordKey(application, name)}, {});
    return reply && reply->reply->type == REDIS_REPLY_INTEGER && reply->reply->integer == 1;
}

}  // namespace relay
