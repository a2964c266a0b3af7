#pragma once

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "relay/server/EndedRooms.h"
#include "relay/server/LobbyFilter.h"
#include "relay/server/RefereeLink.h"
#include "relay/server/RegionLobby.h"
#include "relay/server/RoomCache.h"
#include "relay/server/RoomQuotas.h"
#include "relay/wire/Messages.h"
#include "relay/wire/Transport.h"

namespace relay {

// The rooms of one server, their seats and the lobby. It answers every request itself, through `send`.
class Rooms {
public:
    // Who is asking. Players of different applications never meet.
    struct Player {
        ConnectionId connection = kNoConnection;
        std::string application;
        std::uint32_t address = 0;  // the IPv4 address that it connects from
        SeatLock lock{};            // holds the seats that it takes
        Challenge challenge{};      // what its proofs sign
    };

    using Send = std::function<void(ConnectionId, const ServerMessage&)>;
    // Ends a connection whose seat its owner has rejoined over another one.
    using Evict = std::function<void(ConnectionId)>;

    // With a region, the lobby is the region's, and a room of another process is reached by a redirect. With
    // a referee, it hears of every room, and its words are raised in them.
    Rooms(Clock clock, Send send, Evict evict, RegionLobby* region = nullptr, RefereeLink* referee = nullptr);

    bool isSeated(ConnectionId connection) const { return seatings.contains(connection); }
    std::size_t count() const { return rooms.size(); }
    std::size_t endedCount() const { return ended.count(); }
    // The rooms that two or more players have sat in and that still keep their seats.
    std::size_t matchCount() const;

    // For a player outside any room.
    void handle(const Player& player, const CreateRoom& request);
    void handle(const Player& player, const JoinRandomRoom& request);
    void handle(const Player& player, const JoinRoom& request);
    void handle(const Player& player, const RejoinRoom& request);
    void handle(const Player& player, const ClaimSeat& request);
    void handle(const Player& player, const LookUpSeat& request);

    // For a seated player.
    void handle(const Player& player, const LeaveRoom& request);
    void handle(const Player& player, const CloseRoom& request);
    void handle(const Player& player, const RaiseEvent& request);
    void handle(const Player& player, const RaiseKeptEvent& request);

    // From the referee: raised in the room as an event of kRefereePlayerNr that the room keeps, and kept in
    // the room's record once it has ended.
    void handle(const RefereeWord& word);

    void connectionEnded(ConnectionId connection);
    // Frees the seats and rooms whose time-to-live has run out.
    void expire();
    // Writes every room to the region's store again, which came back without them.
    void relist();

private:
    using RoomKey = EndedRooms::RoomKey;

    struct Seat {
        ConnectionId connection = kNoConnection;  // none while it is kept for a lost player
        std::uint32_t address = 0;
        SeatLock lock{};
        Milliseconds keptUntil{0};
        Milliseconds awaySince{0};
        bool hasSpoken = false;  // since the others present met it
    };

    struct Room {
        int presentCount() const;
        bool isFull() const { return seats.size() >= options.maxPlayers; }
        bool wantsPlayers() const;

        RoomKey key;
        std::uint64_t serial = 0;
        RoomOptions options;        // its properties are only those listed in the lobby
        std::map<int, Seat> seats;  // by player number
        Milliseconds keptUntil{0};  // counts while nobody is present
        std::uint32_t creatorAddress = 0;
        bool countedEmpty = false;  // against its creator's quota
        bool countedOpen = false;
        std::optional<Milliseconds> metAt;  // when the players present met, if they have not been apart since
        RoomCache cache;
        std::map<int, SeatLock> lapsedSeats;  // kept for players who were away too long, who may still ask
        int listedFreeSeats = 0;              // as the region was last told
        bool storeIsBehind = true;            // the region's record of the room lacks a change
        Milliseconds relistAt{0};
    };

    struct Seating {
        Room* room;
        int playerNr;
    };

    struct Search {
        bool admits(const Room& room) const;

        std::string application;
        RoomSearch request;
        LobbyFilter filter;
        bool toldOfUpdate = false;
    };

    Room* find(const RoomKey& key);
    Room* findMatch(const Search& search);
    // Wants players, and its creator's address is not barred from the lobby.
    bool isListed(const Room& room);
    RoomKey unusedKey(const Player& player, const std::string& wantedName);
    std::string unguessableName();
    void create(const Player& player, const RoomKey& key, const RoomOptions& options);
    void giveNewSeat(const Player& player, Room& room);
    void seat(const Player& player, Room& room, int playerNr);
    // Returns the room, which the caller must settle.
    Room& unseat(ConnectionId connection, bool keepSeat);
    // Brings the lobby and the quotas up to date with a changed room, and removes the room when its time is
    // up.
    void settle(Room& room);
    void countEmpty(Room& room, bool isEmpty);
    void countOpen(Room& room, bool isOpen);
    // Holds whoever kept silent against its address, when another of those who met spoke: all who did once
    // there was time to greet, and before that the player who leaves.
    void endMeeting(Room& room, int leaverNr);
    // Keeps what the room held for the players who were away when it ended.
    void recordEnd(const Room& room);
    bool holdsSeat(const Player& player, const Room& room, int playerNr, const SeatProof& proof) const;
    // The record of a room that ended while this seat was away; null for anybody else.
    const EndedRooms::Record* endedSeat(const Player& player, const RoomKey& room, int playerNr,
                                        const SeatProof& proof) const;

    // Writes a change of the room to the region's record of it, or the whole record when an earlier change
    // did not reach the store.
    void store(Room& room, const std::function<bool(const RoomKey&)>& change);
    bool storeWhole(const Room& room);
    // Answers a look-up from the region's record of a room that this process does not hold.
    void lookUpInRegion(const Player& player, const LookUpSeat& request);

    std::optional<RegionLobby::Claim> searchRegion(const Search& search, bool take);
    void takeClaim(const Player& player, const RegionLobby::Claim& claim);
    void tellRegion(Room& room, bool isOver);
    void redirect(const Player& player, const std::string& server, const std::string& name);

    // Tells the referee who sits where in the room.
    void tellReferee(const Room& room, bool ended = false);
    static std::vector<SeatPresence> presenceIn(const Room& room);
    // Asks the referee to rule on a room whose process has gone without its word.
    void askRuling(const std::string& application, const std::string& name,
                   const RegionLobby::Record& record);

    void refuse(const Player& player, Error error);
    void tellOthers(const Room& room, int playerNr, const ServerMessage& message);

    Clock clock;
    Send send;
    Evict evict;
    RegionLobby* region;
    RefereeLink* referee;
    // The records that this process has asked the referee to rule on.
    std::set<RoomKey> rulingsAsked;
    std::random_device entropy;
    std::uint64_t lastSerial = 0;

    std::map<RoomKey, Room> rooms;
    std::map<std::uint64_t, Room*> lobby;  // the rooms that want players, oldest first
    std::unordered_map<ConnectionId, Seating> seatings;
    std::unordered_map<ConnectionId, Search> failedSearches;
    RoomQuotas quotas;
    EndedRooms ended;
};

}  // namespace relay
