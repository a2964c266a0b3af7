#include "relay/server/Rooms.h"

#include <algorithm>

#include "relay/wire/Codec.h"

namespace relay {
namespace {

constexpr int kCreatorNr = 1;

// Together these bound what players who have gone can leave behind.
constexpr std::size_t kMaxRooms = 20000;
constexpr Milliseconds kMaxEmptyRoomTtl = std::chrono::minutes(5);
// A room that has kept events for a player who is away waits at least this long for them, with nobody
// present: what was left there may be all that they can learn of the room's end.
constexpr Milliseconds kNewsTtl = std::chrono::minutes(2);

// Time enough for a greeting over a poor line: who says nothing for longer is holding the other up.
constexpr Milliseconds kTimeToGreet = std::chrono::seconds(3);

// As many random bits as a seat's secret.
constexpr int kUnguessableNameBytes = 16;

// Leaves a name space for its suffix.
constexpr std::size_t kMaxNameStem = 200;

// Whether the proof, which the player made for its own connection, opens the seat's lock.
bool opensSeat(const std::map<int, SeatLock>& seats, const Rooms::Player& player, const std::string& room,
               int playerNr, const SeatProof& proof) {
    const auto held = seats.find(playerNr);
    return held != seats.end() && opens(held->second, proof, player.challenge, room, playerNr);
}

RoomOptions storedForm(RoomOptions options) {
    const auto listed = std::exchange(options.propertiesListedInLobby, {});
    std::erase_if(options.properties, [&](const auto& property) {
        return std::ranges::find(listed, property.first) == listed.end();
    });
    options.emptyRoomTtl = std::min(options.emptyRoomTtl, kMaxEmptyRoomTtl);
    return options;
}

}  // namespace

int Rooms::Room::presentCount() const {
    const auto isPresent = [](const auto& seat) { return seat.second.connection != kNoConnection; };
    return static_cast<int>(std::ranges::count_if(seats, isPresent));
}

// Nobody is matched into a room whose creator has gone, or with a player who is away.
bool Rooms::Room::wantsPlayers() const {
    return options.visible && options.open && !isFull() && seats.contains(kCreatorNr) &&
           presentCount() == std::ssize(seats);
}

bool Rooms::Search::admits(const Room& room) const {
    return room.key.first == application && room.options.lobbyName == request.lobbyName &&
           room.options.maxPlayers == request.maxPlayers && filter.admits(room.options.properties);
}

Rooms::Rooms(Clock clock, Send send, Evict evict, RegionLobby* region, RefereeLink* referee)
    : clock(std::move(clock)),
      send(std::move(send)),
      evict(std::move(evict)),
      region(region),
      referee(referee) {}

std::size_t Rooms::matchCount() const {
    return std::ranges::count_if(rooms, [](const auto& entry) { return entry.second.seats.size() >= 2; });
}

void Rooms::handle(const Player& player, const CreateRoom& request) {
    // Two players who search at the same instant both find nothing, and would each wait in a room of their
    // own.
    const auto failed = failedSearches.extract(player.connection);
    if (failed && (findMatch(failed.mapped()) || searchRegion(failed.mapped(), false))) {
        return refuse(player, Error::SearchAgain);
    }
    create(player, unusedKey(player, request.name), request.options);
}

void Rooms::handle(const Player& player, const JoinRandomRoom& request) {
    std::optional<LobbyFilter> filter = LobbyFilter::parse(request.search.filter);
    if (!filter) return refuse(player, Error::InvalidFilter);
    // Nothing is remembered of such a search, so the room that it creates next is never refused.
    if (!quotas.allowSearch(player.address, clock()) || quotas.isBarred(player.address, clock())) {
        return refuse(player, Error::NoMatchFound);
    }
    Search search{player.application, request.search, std::move(*filter)};
    if (region) {
        if (const auto claim = searchRegion(search, true)) return takeClaim(player, *claim);
    }
    // While the region's store is away, the players of this process still meet each other.
    if (!region || !region->isReachable()) {
        if (Room* room = findMatch(search)) return giveNewSeat(player, *room);
    }
    failedSearches.insert_or_assign(player.connection, std::move(search));
    refuse(player, Error::NoMatchFound);
}

void Rooms::handle(const Player& player, const JoinRoom& request) {
    const RoomKey key{player.application, request.name};
    Room* room = find(key);
    if (!room && region) {
        if (const auto owner = region->ownerOf(player.application, request.name)) {
            return redirect(player, *owner, request.name);
        }
    }
    if (!room && request.createIfMissing) return create(player, key, request.options);
    if (!room) return refuse(player, Error::RoomNotFound);
    if (!room->options.open) return refuse(player, Error::RoomClosed);
    if (room->isFull()) return refuse(player, Error::RoomFull);
    giveNewSeat(player, *room);
}

void Rooms::handle(const Player& player, const RejoinRoom& request) {
    if (request.playerNr == kRefereePlayerNr) return refuse(player, Error::NotYourSeat);
    const RoomKey key{player.application, request.name};
    Room* room = find(key);
    if (!room && endedSeat(player, key, request.playerNr, request.proof))
        return refuse(player, Error::RoomEnded);
    if (!room && region) {
        if (const auto owner = region->ownerOf(player.application, request.name)) {
            return redirect(player, *owner, request.name);
        }
    }
    if (!room && region) {
        const std::optional<RegionLobby::Record> record = region->lookUp(player.application, request.name);
        if (record && !record->lives &&
            opensSeat(record->seats, player, request.name, request.playerNr, request.proof)) {
            return refuse(player, Error::RoomEnded);
        }
    }
    if (!room) return refuse(player, Error::RoomNotFound);
    const auto held = room->seats.find(request.playerNr);
    if (held == room->seats.end() ||
        !opens(held->second.lock, request.proof, player.challenge, request.name, request.playerNr)) {
        return refuse(player, Error::NotYourSeat);
    }
    // The client may notice a broken connection before the server does.
    if (const ConnectionId stale = held->second.connection; stale != kNoConnection) {
        unseat(stale, true);
        evict(stale);
    }
    seat(player, *room, request.playerNr);
    room->cache.replayFor(request.playerNr,
                          [&](const ForwardedEvent& event) { send(player.connection, event); });
}

void Rooms::handle(const Player& player, const ClaimSeat& request) {
    Room* room = find({player.application, request.name});
    if (!room || !region || !region->redeem(player.application, request.name, request.ticket)) {
        return refuse(player, Error::RoomNotFound);
    }
    if (room->isFull()) return refuse(player, Error::RoomFull);
    giveNewSeat(player, *room);
}

// Tells the holder of a seat what the room has kept, as it is now or as it was when it ended. Nothing in the
// room changes, so asking again and again keeps nobody's room alive.
void Rooms::handle(const Player& player, const LookUpSeat& request) {
    if (request.playerNr == kRefereePlayerNr) return send(player.connection, SeatRecord{Error::NotYourSeat});
    const RoomKey key{player.application, request.name};
    const auto deliver = [&](const ForwardedEvent& event) { send(player.connection, event); };
    if (const Room* room = find(key); room && holdsSeat(player, *room, request.playerNr, request.proof)) {
        room->cache.replayAll(deliver);
        return send(player.connection, SeatRecord{Error::None});
    }
    if (const EndedRooms::Record* record = endedSeat(player, key, request.playerNr, request.proof)) {
        record->cache.replayAll(deliver);
        return send(player.connection, SeatRecord{Error::RoomEnded});
    }
    if (!find(key) && region) return lookUpInRegion(player, request);
    send(player.connection, SeatRecord{find(key) ? Error::NotYourSeat : Error::RoomNotFound});
}

// The room lives on another process, or lived on one that has gone: what it kept is in the store, written as
// it was raised.
void Rooms::lookUpInRegion(const Player& player, const LookUpSeat& request) {
    const std::optional<RegionLobby::Record> record = region->lookUp(player.application, request.name);
    if (!record) return send(player.connection, SeatRecord{Error::RoomNotFound});
    if (!opensSeat(record->seats, player, request.name, request.playerNr, request.proof)) {
        return send(player.connection, SeatRecord{Error::NotYourSeat});
    }
    for (const Bytes& bytes : record->events) {
        const std::optional<ServerMessage> message = decodeServerMessage(bytes);
        if (message && std::holds_alternative<ForwardedEvent>(*message)) send(player.connection, *message);
    }
    send(player.connection, SeatRecord{record->lives ? Error::None : Error::RoomEnded});
    if (!record->lives) askRuling(player.application, request.name, *record);
}

// The process that held the room has gone, and its referee may never have heard how the room ended. Another
// referee can rule on what the record kept, though not on anything that needs the dead process's clock. What
// it answers joins the record, for the next look-up.
void Rooms::askRuling(const std::string& application, const std::string& name,
                      const RegionLobby::Record& record) {
    if (!referee) return;
    // As many as the region keeps records of: an older one has lapsed by now.
    if (rulingsAsked.size() >= RegionLobby::kMaxRecords) rulingsAsked.clear();
    if (!rulingsAsked.insert({application, name}).second) return;
    std::vector<TapEvent> events;
    for (const Bytes& bytes : record.events) {
        const std::optional<ServerMessage> message = decodeServerMessage(bytes);
        const auto* event = message ? std::get_if<ForwardedEvent>(&*message) : nullptr;
        if (!event) continue;
        if (event->playerNr == kRefereePlayerNr) events.clear();
        events.push_back({application, name, event->playerNr, event->code, event->content, true});
    }
    // Even a record that ends with the referee's word is told: a report of a turn is no ruling on the match,
    // and a referee that finds its verdict there adds nothing.
    TapRoom room{.application = application,
                 .name = name,
                 .properties = record.properties,
                 .ended = true,
                 .startsHistory = true,
                 .fromRecord = true,
                 .at = clock()};
    for (const auto& [playerNr, lock] : record.seats) {
        room.seats.push_back({playerNr, lock});
        room.presence.push_back({playerNr, false});
    }
    referee->tellRecord(room, events);
}

void Rooms::handle(const Player& player, const LeaveRoom& request) {
    const bool hasTtl = seatings.at(player.connection).room->options.playerTtl > Milliseconds(0);
    settle(unseat(player.connection, request.willComeBack && hasTtl));
    send(player.connection, LeftRoom{});
}

void Rooms::handle(const Player& player, const CloseRoom&) {
    Room& room = *seatings.at(player.connection).room;
    room.options.open = false;
    settle(room);
}

void Rooms::handle(const Player& player, const RaiseEvent& request) {
    const auto [room, playerNr] = seatings.at(player.connection);
    room->seats.at(playerNr).hasSpoken = true;
    if (referee) {
        referee->tell(TapEvent{room->key.first, room->key.second, playerNr, request.code, request.content,
                               false, presenceIn(*room), clock()});
    }
    tellOthers(*room, playerNr, ForwardedEvent{playerNr, request.code, request.content});
}

void Rooms::handle(const Player& player, const RaiseKeptEvent& request) {
    const auto [room, playerNr] = seatings.at(player.connection);
    room->seats.at(playerNr).hasSpoken = true;
    const ForwardedEvent event{playerNr, request.code, request.content};
    // Kept before it is forwarded, so that nobody learns of an event that the room could lose.
    if (const std::optional<Bytes> packet = encode(event)) {
        room->cache.keep(event, packet->size());
        if (packet->size() <= RoomCache::kMaxBytes) {
            store(*room,
                  [&](const RoomKey& key) { return region->keepEvent(key.first, key.second, *packet); });
        }
    }
    if (referee) {
        referee->tell(TapEvent{room->key.first, room->key.second, playerNr, request.code, request.content,
                               true, presenceIn(*room), clock()});
    }
    tellOthers(*room, playerNr, event);
}

void Rooms::handle(const RefereeWord& word) {
    const RoomKey key{word.application, word.name};
    const ForwardedEvent event{kRefereePlayerNr, word.code, word.content};
    const std::optional<Bytes> packet = encode(event);
    if (!packet) return;
    if (Room* room = find(key)) {
        room->cache.keep(event, packet->size());
        store(*room,
              [&](const RoomKey& stored) { return region->keepEvent(stored.first, stored.second, *packet); });
        referee->tell(TapEvent{key.first, key.second, kRefereePlayerNr, word.code, word.content, true,
                               presenceIn(*room), clock()});
        return tellOthers(*room, kRefereePlayerNr, event);
    }
    // The room ended before the word came: it goes to the record of the room, for those who ask after it.
    referee->forget(key.first, key.second);
    ended.keepEvent(key, event, packet->size(), clock());
    if (region && region->lookUp(key.first, key.second)) region->keepEvent(key.first, key.second, *packet);
}

void Rooms::connectionEnded(ConnectionId connection) {
    failedSearches.erase(connection);
    const auto seating = seatings.find(connection);
    if (seating == seatings.end()) return;
    settle(unseat(connection, seating->second.room->options.playerTtl > Milliseconds(0)));
}

void Rooms::expire() {
    const Milliseconds now = clock();
    for (auto next = rooms.begin(); next != rooms.end();) {
        Room& room = (next++)->second;
        for (auto seat = room.seats.begin(); seat != room.seats.end();) {
            if (seat->second.connection != kNoConnection || now < seat->second.keptUntil) {
                ++seat;
                continue;
            }
            tellOthers(room, seat->first, PlayerLeft{seat->first, false});
            room.lapsedSeats.insert_or_assign(seat->first, seat->second.lock);
            seat = room.seats.erase(seat);
            tellReferee(room);
        }
        settle(room);
    }
    quotas.tidy(now);
    ended.expire(now);
}

void Rooms::relist() {
    if (!region || !region->leave()) return;
    for (auto next = rooms.begin(); next != rooms.end();) {
        Room& room = (next++)->second;
        // Another process took the name while the store was away: this room's players stay this process's.
        if (region->registerRoom(room.key.first, room.key.second, room.options)) continue;
        room.listedFreeSeats = -1;
        room.storeIsBehind = !storeWhole(room);
        settle(room);
    }
}

Rooms::Room* Rooms::find(const RoomKey& key) {
    const auto room = rooms.find(key);
    return room == rooms.end() ? nullptr : &room->second;
}

Rooms::Room* Rooms::findMatch(const Search& search) {
    const auto match = std::ranges::find_if(
        lobby, [&](const auto& entry) { return isListed(*entry.second) && search.admits(*entry.second); });
    return match == lobby.end() ? nullptr : match->second;
}

bool Rooms::isListed(const Room& room) {
    return room.wantsPlayers() && !quotas.isBarred(room.creatorAddress, clock());
}

// A room that its creator leaves unnamed is one that only those whom the creator tells can find.
Rooms::RoomKey Rooms::unusedKey(const Player& player, const std::string& wantedName) {
    if (wantedName.empty()) return {player.application, unguessableName()};
    RoomKey key{player.application, wantedName};
    while (rooms.contains(key) || (region && region->isNameTaken(key.first, key.second))) {
        key.second = wantedName.substr(0, kMaxNameStem) + '-' + std::to_string(++lastSerial);
    }
    return key;
}

std::string Rooms::unguessableName() {
    std::string name;
    for (int i = 0; i < kUnguessableNameBytes; ++i) {
        const auto byte = static_cast<std::uint8_t>(entropy());
        name += "0123456789abcdef"[byte >> 4];
        name += "0123456789abcdef"[byte & 15];
    }
    return name;
}

void Rooms::create(const Player& player, const RoomKey& key, const RoomOptions& options) {
    if (rooms.size() >= kMaxRooms || !quotas.allowCreation(player.address, clock())) {
        return refuse(player, Error::TooManyRooms);
    }
    if (region) {
        if (const auto owner = region->registerRoom(key.first, key.second, storedForm(options))) {
            return redirect(player, *owner, key.second);
        }
    }
    Room& room = rooms[key] = Room{key, ++lastSerial, storedForm(options)};
    room.creatorAddress = player.address;
    giveNewSeat(player, room);
    if (!room.wantsPlayers()) return;
    for (auto& [connection, search] : failedSearches) {
        if (search.toldOfUpdate || !search.admits(room)) continue;
        search.toldOfUpdate = true;
        send(connection, RoomListUpdated{});
    }
}

// The lowest free number, so that the players of a room for two are always 1 and 2.
void Rooms::giveNewSeat(const Player& player, Room& room) {
    int playerNr = kCreatorNr;
    while (room.seats.contains(playerNr)) {
        ++playerNr;
    }
    room.seats[playerNr].lock = player.lock;
    store(room,
          [&](const RoomKey& key) { return region->keepSeat(key.first, key.second, playerNr, player.lock); });
    seat(player, room, playerNr);
}

void Rooms::seat(const Player& player, Room& room, int playerNr) {
    Seat& taken = room.seats.at(playerNr);
    taken.connection = player.connection;
    taken.address = player.address;
    seatings[player.connection] = {&room, playerNr};
    // Whoever meets somebody new is expected to greet them.
    if (room.presentCount() > 1) {
        room.metAt = clock();
        for (auto& [number, other] : room.seats) {
            other.hasSpoken = false;
        }
    }
    failedSearches.erase(player.connection);
    tellReferee(room);
    settle(room);

    SeatAnswer answer{Error::None, playerNr, {room.key.second}};
    for (const auto& [number, other] : room.seats) {
        answer.room.occupants.push_back({number, other.connection != kNoConnection});
    }
    send(player.connection, answer);
    tellOthers(room, playerNr, PlayerJoined{playerNr});
}

Rooms::Room& Rooms::unseat(ConnectionId connection, bool keepSeat) {
    const auto [room, playerNr] = seatings.extract(connection).mapped();
    endMeeting(*room, playerNr);
    if (keepSeat) {
        Seat& kept = room->seats.at(playerNr);
        kept.connection = kNoConnection;
        kept.keptUntil = clock() + room->options.playerTtl;
        kept.awaySince = clock();
    } else {
        room->seats.erase(playerNr);
        store(*room, [this, nr = playerNr](const RoomKey& key) {
            return region->dropSeat(key.first, key.second, nr);
        });
    }
    const bool hasNews = !room->cache.empty() && !room->seats.empty();
    room->keptUntil =
        clock() + (hasNews ? std::max(room->options.emptyRoomTtl, kNewsTtl) : room->options.emptyRoomTtl);
    tellReferee(*room);
    tellOthers(*room, playerNr, PlayerLeft{playerNr, keepSeat});
    return *room;
}

void Rooms::settle(Room& room) {
    const bool isOpen = isListed(room);
    if (isOpen) {
        lobby.emplace(room.serial, &room);
    } else {
        lobby.erase(room.serial);
    }
    const bool isEmpty = room.presentCount() == 0;
    const bool isOver = isEmpty && clock() >= room.keptUntil;
    countEmpty(room, isEmpty && !isOver);
    countOpen(room, isOpen && !isOver);
    if (region) tellRegion(room, isOver);
    if (!isOver) return;
    tellReferee(room, true);
    recordEnd(room);
    rooms.erase(rooms.find(room.key));
}

void Rooms::recordEnd(const Room& room) {
    EndedRooms::Record record{
        .awaySeats = room.lapsedSeats, .cache = room.cache, .creatorAddress = room.creatorAddress};
    for (const auto& [playerNr, seat] : room.seats) {
        record.awaySeats.insert_or_assign(playerNr, seat.lock);
    }
    if (region && record.awaySeats.empty()) region->forgetRoom(room.key.first, room.key.second);
    if (region && !record.awaySeats.empty()) storeWhole(room);  // so that it lasts from the end
    if (!record.awaySeats.empty()) ended.keep(room.key, std::move(record), clock());
}

void Rooms::store(Room& room, const std::function<bool(const RoomKey&)>& change) {
    if (!region) return;
    room.storeIsBehind = room.storeIsBehind ? !storeWhole(room) : !change(room.key);
}

// Everyone who may still ask: the players seated, and those whose seats lapsed.
bool Rooms::storeWhole(const Room& room) {
    RegionLobby::Record record{.creatorAddress = room.creatorAddress,
                               .seats = room.lapsedSeats,
                               .properties = room.options.properties};
    for (const auto& [playerNr, seat] : room.seats) {
        record.seats.insert_or_assign(playerNr, seat.lock);
    }
    room.cache.replayAll([&](const ForwardedEvent& event) {
        if (std::optional<Bytes> packet = encode(event)) record.events.push_back(std::move(*packet));
    });
    return region->keepRoom(room.key.first, room.key.second, record);
}

bool Rooms::holdsSeat(const Player& player, const Room& room, int playerNr, const SeatProof& proof) const {
    const auto held = room.seats.find(playerNr);
    if (held != room.seats.end()) {
        return opens(held->second.lock, proof, player.challenge, room.key.second, playerNr);
    }
    return opensSeat(room.lapsedSeats, player, room.key.second, playerNr, proof);
}

const EndedRooms::Record* Rooms::endedSeat(const Player& player, const RoomKey& room, int playerNr,
                                           const SeatProof& proof) const {
    const EndedRooms::Record* record = ended.find(room, clock());
    return record && opensSeat(record->awaySeats, player, room.second, playerNr, proof) ? record : nullptr;
}

void Rooms::countEmpty(Room& room, bool isEmpty) {
    if (std::exchange(room.countedEmpty, isEmpty) == isEmpty) return;
    quotas.countEmptyRoom(room.creatorAddress, isEmpty ? 1 : -1);
}

void Rooms::countOpen(Room& room, bool isOpen) {
    if (std::exchange(room.countedOpen, isOpen) == isOpen) return;
    quotas.countOpenRoom(room.creatorAddress, isOpen ? 1 : -1);
}

// A squatter holds rooms open and never answers those who land in them; a player who searches and leaves in a
// loop greets nobody either. An honest game greets whoever it meets at once.
void Rooms::endMeeting(Room& room, int leaverNr) {
    const std::optional<Milliseconds> metAt = std::exchange(room.metAt, std::nullopt);
    if (!metAt) return;
    const auto isPresent = [](const auto& seat) { return seat.second.connection != kNoConnection; };
    const auto hasSpoken = [&](const auto& seat) { return isPresent(seat) && seat.second.hasSpoken; };
    if (std::ranges::none_of(room.seats, hasSpoken)) return;
    const bool hadTime = clock() - *metAt >= kTimeToGreet;
    for (const auto& seat : room.seats) {
        if (!isPresent(seat) || seat.second.hasSpoken || (!hadTime && seat.first != leaverNr)) continue;
        quotas.strike(seat.second.address, clock());
    }
}

std::optional<RegionLobby::Claim> Rooms::searchRegion(const Search& search, bool take) {
    if (!region) return std::nullopt;
    const auto admits = [&](const RoomProperties& properties) { return search.filter.admits(properties); };
    return region->find(search.application, search.request, admits, take);
}

void Rooms::takeClaim(const Player& player, const RegionLobby::Claim& claim) {
    if (!claim.server.empty()) {
        return send(player.connection, Redirect{claim.server, claim.name, true, claim.ticket});
    }
    Room* room = find({player.application, claim.name});
    if (!room || room->isFull()) return refuse(player, Error::RoomNotFound);
    giveNewSeat(player, *room);
}

void Rooms::tellRegion(Room& room, bool isOver) {
    if (isOver) return region->remove(room.key.first, room.key.second);
    const int freeSeats = isListed(room) ? room.options.maxPlayers - static_cast<int>(room.seats.size()) : 0;
    // Another process may have given a seat away to a player who never came with the ticket, and the
    // region's count would lack it for good.
    const bool isDue = freeSeats > 0 && clock() >= room.relistAt;
    if (std::exchange(room.listedFreeSeats, freeSeats) != freeSeats || isDue) {
        region->list(room.key.first, room.key.second, freeSeats);
        room.relistAt = clock() + RegionLobby::kTicketLifetime;
    }
}

void Rooms::redirect(const Player& player, const std::string& server, const std::string& name) {
    send(player.connection, Redirect{.server = server, .roomName = name});
}

void Rooms::tellReferee(const Room& room, bool ended) {
    if (!referee) return;
    TapRoom tap{.application = room.key.first,
                .name = room.key.second,
                .properties = room.options.properties,
                .presence = presenceIn(room),
                .ended = ended,
                .at = clock()};
    std::map<int, SeatLock> locks = room.lapsedSeats;
    for (const auto& [playerNr, seat] : room.seats) {
        locks.insert_or_assign(playerNr, seat.lock);
    }
    for (const auto& [playerNr, lock] : locks) {
        tap.seats.push_back({playerNr, lock});
    }
    referee->tell(tap);
}

std::vector<SeatPresence> Rooms::presenceIn(const Room& room) {
    std::vector<SeatPresence> presence;
    for (const auto& [playerNr, seat] : room.seats) {
        const bool present = seat.connection != kNoConnection;
        presence.push_back({playerNr, present, present ? Milliseconds(0) : seat.awaySince});
    }
    return presence;
}

void Rooms::refuse(const Player& player, Error error) {
    send(player.connection, SeatAnswer{.error = error});
}

void Rooms::tellOthers(const Room& room, int playerNr, const ServerMessage& message) {
    for (const auto& [number, other] : room.seats) {
        if (number != playerNr && other.connection != kNoConnection) send(other.connection, message);
    }
}

}  // namespace relay
