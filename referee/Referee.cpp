/*
 * Runs the referee's network loop: it accepts connections from known relays, hands their room news
 * and events to one judge per room, and sends each judge's words over the connection that last
 * told of that room. After starting it, the owner has to keep calling service(), since even the
 * ruling on ended rooms happens only inside that call. The rooms share one scratch table, which
 * works because messages are handled one after another.
 */
#include "referee/Referee.h"

#include "referee/MatchCodes.h"

namespace referee {

using relay::Milliseconds;

// The port is bound before the object is made, so a Referee never exists without a transport.
std::unique_ptr<Referee> Referee::start(Config config) {
    const std::optional<relay::Address> address = relay::resolve(config.bindAddress, config.port);
    auto transport = address ? relay::Transport::listen(*address, config.clock) : nullptr;
    if (!transport) {
        if (config.log)
            config.log(relay::LogLevel::Error,
                       "cannot listen on " + config.bindAddress + ':' + std::to_string(config.port));
        return nullptr;
    }
    return std::unique_ptr<Referee>(new Referee(std::move(config), std::move(transport)));
}

Referee::Referee(Config config, std::unique_ptr<relay::Transport> transport)
    : config(std::move(config)),
      transport(std::move(transport)),
      scratch(matchtables::tableGeometry(), false) {}

void Referee::service(Milliseconds patience) {
    if (patience > Milliseconds(0)) transport->wait(patience);
    for (const relay::Transport::Event& event : transport->service()) {
        switch (event.kind) {
            case relay::Transport::Event::Kind::Opened:
                // Only the host address is compared. A connection turned away never enters
                // `relays`, so any packet of its that still comes up is passed over below.
                if (std::ranges::find(config.relays, event.fromHost) == config.relays.end()) {
                    transport->drop(event.connection, relay::Error::WrongApplication);
                    if (config.log)
                        config.log(relay::LogLevel::Warning,
                                   "turned away a connection that is no relay of ours");
                } else {
                    relays.insert(event.connection);
                }
                break;
            case relay::Transport::Event::Kind::Received:
                if (relays.contains(event.connection)) receive(event.connection, event.packet);
                break;
            case relay::Transport::Event::Kind::Closed:
                // Its rooms are told again when it, or another process of its region, comes back.
                relays.erase(event.connection);
                // Rooms that another connection has told of since belong to that one and stay. The
                // others go without a ruling.
                std::erase_if(rooms,
                              [&](const auto& entry) { return entry.second.relay == event.connection; });
                break;
        }
    }
    // Rooms are closed after the arrivals are handled, so news in this batch restarts their quiet
    // time first. The flush comes last to cover the rulings too.
    closeEnded();
    transport->flush();
}

void Referee::receive(relay::ConnectionId from, const relay::Bytes& packet) {
    const std::optional<relay::TapMessage> message = relay::decodeTapMessage(packet);
    if (!message) {
        if (config.log) config.log(relay::LogLevel::Warning, "a relay sent what the referee cannot read");
        return;
    }
    if (const auto* room = std::get_if<relay::TapRoom>(&*message)) {
        roomOf(from, room->application, room->name).referee->onRoom(*room);
    } else if (const auto* event = std::get_if<relay::TapEvent>(&*message)) {
        roomOf(from, event->application, event->name).referee->onEvent(*event);
    }
}

Referee::Room& Referee::roomOf(relay::ConnectionId from, const std::string& application,
                               const std::string& name) {
    const RoomKey key{application, name};
    Room& room = rooms[key];
    if (!room.referee) {
        // A null referee marks an entry that the lookup has just made. The callback keeps its own
        // copy of the key because it outlives this call, and the captured `this` means that a
        // Referee must stay where it was made.
        room.referee = std::make_unique<RoomReferee>(
            name, config.key, scratch,
            RoomReferee::Output{
                .say = [this, key](std::uint8_t code,
                                   relay::Table content) { say(key, code, std::move(content)); },
                .log =
                    [this](const std::string& line) {
                        if (config.log) config.log(relay::LogLevel::Info, line);
                    }});
    }
    // Done for every message, so after a reconnect the answers follow the new connection and the
    // quiet time starts anew.
    room.relay = from;
    room.heardAt = config.clock();
    return room;
}

void Referee::say(const RoomKey& key, std::uint8_t code, relay::Table content) {
    if (code == matchcodes::kVerdict) ++verdicts;
    const Room& room = rooms.at(key);
    const relay::RefereeWord word{key.first, key.second, code, std::move(content)};
    if (const std::optional<relay::Bytes> packet = relay::encode(relay::RefereeMessage{word}))
        transport->send(room.relay, *packet);
}

void Referee::closeEnded() {
    const Milliseconds now = config.clock();
    if (now < nextClosing) return;
    nextClosing = now + kClosingInterval;
    for (auto next = rooms.begin(); next != rooms.end();) {
        Room& room = next->second;
        // A room last heard at 5000 ms is ruled on at the first look from 6000 ms on: with looks
        // at 5900 and 6150, the second one rules.
        if (!room.referee->hasEnded() || now - room.heardAt < kQuietBeforeRuling) {
            ++next;
            continue;
        }
        // Ruling may call say(), whose at() throws for a room that is not in the map, and the
        // refusals are read from the judge, so the entry is erased last.
        room.referee->rule();
        endedRefusals += room.referee->refusals();
        next = rooms.erase(next);
    }
}

Referee::Figures Referee::figures() const {
    Figures figures{
        .relays = relays.size(), .rooms = rooms.size(), .refused = endedRefusals, .verdicts = verdicts};
    for (const auto& [key, room] : rooms) {
        figures.matches += room.referee->isUnderWay() ? 1 : 0;
        // Refusals of rooms still held are added to those saved when rooms were closed.
        figures.refused += room.referee->refusals();
    }
    return figures;
}

}  // namespace referee
