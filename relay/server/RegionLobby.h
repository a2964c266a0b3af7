#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "relay/Room.h"
#include "relay/SeatProof.h"
#include "relay/server/Log.h"
#include "relay/server/StoreAddress.h"
#include "relay/wire/Codec.h"
#include "relay/wire/Messages.h"

namespace relay {

class StoreConnection;

// The lobby that the relay processes of one region share, kept in Redis. Each process registers the names of
// its rooms there, lists those that want players with their listed properties, and any process can take a
// seat in any listed room: the seat count lives in the store, and a Lua script claims a seat atomically. A
// process takes its rooms out of the store when it stops. One that is killed leaves them there, but its lease
// lapses: then its rooms are passed over, and their names are free.
class RegionLobby {
public:
    struct Claim {
        std::string server;  // empty when the room is this process's own
        std::string name;
        Ticket ticket{};  // for a room of another process, which gives the seat to whoever shows it
    };
    using Admits = std::function<bool(const RoomProperties&)>;
    // What a room has kept for its players, as the store holds it, so that any process can answer for it.
    struct Record {
        std::uint32_t creatorAddress = 0;
        std::map<int, SeatLock> seats;  // by player number: those that may ask after the room
        RoomProperties properties;      // those that its lobby lists, for a referee that rules on the record
        std::vector<Bytes> events;      // as forwarded, oldest first
        bool lives = false;             // a live process still holds the room
    };

    // `store` is an address as StoreAddress reads it; `self` is where players reach this process. Null when
    // the store cannot be reached, which it logs. Forgets what an earlier run of this process left behind.
    // Unless keepAlive is called within every `lease`, the others take this process for gone.
    static std::unique_ptr<RegionLobby> connect(const std::string& store, std::string self, Log log,
                                                Milliseconds lease = kDefaultLease);
    RegionLobby(const RegionLobby&) = delete;
    RegionLobby& operator=(const RegionLobby&) = delete;
    ~RegionLobby();

    static constexpr Milliseconds kDefaultLease{5000};
    // A redirected player reconnects at once; a ticket that nobody has shown in this time is void.
    static constexpr Milliseconds kTicketLifetime{15000};
    // How often a store that is away is tried again, in real time.
    static constexpr std::chrono::milliseconds kRetryInterval{200};
    bool keepAlive();
    // False since a call that found the store away, until one reaches it again.
    bool isReachable() const { return connection != nullptr; }
    // Takes this process's rooms out of the region, as it stops.
    bool leave();

    // The other process that holds a room of this name, if one does.
    std::optional<std::string> ownerOf(const std::string& application, const std::string& name);
    // Makes the name this process's. When another process has it already, returns that one.
    std::optional<std::string> registerRoom(const std::string& application, const std::string& name,
                                            const RoomOptions& options);
    // Lists the room with this many free seats, or takes it off the list with none.
    void list(const std::string& application, const std::string& name, int freeSeats);
    void remove(const std::string& application, const std::string& name);

    // The oldest listed room of the region in that lobby that `admits`, and a seat in it when `take` is set.
    std::optional<Claim> find(const std::string& application, const RoomSearch& search, const Admits& admits,
                              bool take);
    // Whether the ticket was issued for a seat in this room. It can be shown once.
    bool redeem(const std::string& application, const std::string& name, const Ticket& ticket);

    // A room's record, as bounded as a process keeps its own: at most kMaxRecords, kMaxPerAddress of the
    // rooms created from one address, each lasting kRecordLifetime after its last change. Each change is
    // written as it happens, and false means that it was not: the caller then writes the whole record again.
    static constexpr std::size_t kMaxRecords = 4096;
    static constexpr std::size_t kMaxPerAddress = 16;
    static constexpr Milliseconds kRecordLifetime{10 * 60 * 1000};
    // Takes the place of whatever the store held for the room. Events beyond the room's bounds are dropped.
    bool keepRoom(const std::string& application, const std::string& name, const Record& record);
    bool keepSeat(const std::string& application, const std::string& name, int playerNr,
                  const SeatLock& lock);
    bool dropSeat(const std::string& application, const std::string& name, int playerNr);
    bool keepEvent(const std::string& application, const std::string& name, const Bytes& event);
    void forgetRoom(const std::string& application, const std::string& name);
    // Empty when the store holds no record of the room, or cannot be reached.
    std::optional<Record> lookUp(const std::string& application, const std::string& name);
    // Whether a live process holds a room of this name, or the store a record of one.
    bool isNameTaken(const std::string& application, const std::string& name);

private:
    struct Reply;

    RegionLobby(StoreAddress store, std::string self, Log log, Milliseconds lease);

    // Null when the store cannot be reached or refuses; that is logged, and the connection made again at the
    // next call.
    std::unique_ptr<Reply> run(const std::vector<std::string>& arguments);
    std::unique_ptr<Reply> script(const char* source, const std::vector<std::string>& keys,
                                  const std::vector<std::string>& values);
    // A script on a room's record, which comes first among its keys.
    std::unique_ptr<Reply> recordScript(const char* source, const std::string& application,
                                        const std::string& name, const std::vector<std::string>& values);

    StoreAddress store;
    std::unique_ptr<StoreConnection> connection;
    // Why the store could not be reached at the last try, as logged.
    std::string unreachable;
    std::chrono::steady_clock::time_point retryAt{};
    std::string self;
    Log log;
    Milliseconds lease;
};

}  // namespace relay
