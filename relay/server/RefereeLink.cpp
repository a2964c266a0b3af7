/*
 * Works as a small state machine that service drives: no transport, dialling, then connected once
 * the transport reports Opened. The tell methods update stories before they send, and send drops
 * its message while no referee is connected, so stories is what carries a room from one referee to
 * the next. When a line opens, onOpened replays the stories; when it fails, service moves to the
 * next address and waits a second. The referee's words leave through deliver.
 */
#include "relay/server/RefereeLink.h"

#include <algorithm>

namespace relay {
namespace {

// A room's application holds a line break between its name and version, which no text on the wire may: it
// travels with that escaped, and '%' too, so that the referee's words find their way back.
std::string onTheWire(const std::string& application) {
    std::string escaped;
    for (const char c : application) {
        if (c == '%') {
            escaped += "%25";
        } else if (c == '\n') {
            escaped += "%0a";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Undoes onTheWire and refuses a '%' that starts neither of its two escapes, so "%0A" in capitals
// gives nothing. "a%250a" comes back as "a%0a", not as a line break, since each escape is read
// once.
std::optional<std::string> offTheWire(const std::string& escaped) {
    std::string application;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            application += escaped[i];
        } else if (escaped.compare(i, 3, "%25") == 0) {
            application += '%';
            i += 2;
        } else if (escaped.compare(i, 3, "%0a") == 0) {
            application += '\n';
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return application;
}

}  // namespace

RefereeLink::RefereeLink(std::vector<std::string> referees, Clock clock, Log log, Deliver deliver)
    : referees(std::move(referees)),
      clock(std::move(clock)),
      log(std::move(log)),
      deliver(std::move(deliver)) {}

RefereeLink::~RefereeLink() = default;

void RefereeLink::service() {
    const Milliseconds now = clock();
    if (!transport && now >= redialAt) dial();
    if (transport) {
        for (const Transport::Event& event : transport->service()) {
            if (event.kind == Transport::Event::Kind::Opened) {
                connection = event.connection;
                onOpened();
            } else if (event.kind == Transport::Event::Kind::Received) {
                receive(event.packet);
            } else {
                if (log) {
                    log(LogLevel::Warning, "the referee at " + referees[next] +
                                               (connected ? " went away" : " cannot be reached") +
                                               "; trying the next");
                }
                connected = false;
                transport.reset();
                next = (next + 1) % referees.size();
                redialAt = now + kRedialDelay;
                // The transport is gone, so no later event of this round may be handled.
                break;
            }
        }
        if (transport) transport->flush();
    }
    // Zero marks a room that has not ended, and its story stays until forget. One that ended at
    // 5,000 ms goes at 605,000 if it is still here.
    std::erase_if(stories, [&](const auto& entry) {
        const Milliseconds endedAt = entry.second.endedAt;
        return endedAt > Milliseconds(0) && now - endedAt >= kEndedRoomLifetime;
    });
}

void RefereeLink::dial() {
    const std::string& referee = referees[next];
    const std::size_t colon = referee.rfind(':');
    // The last colon splits host from port. A missing colon, a bad port or a host that does not
    // resolve leaves the transport null, which counts as a failed dial.
    const auto port = colon == std::string::npos ? std::nullopt : parsePort(referee.substr(colon + 1));
    const std::optional<Address> address = port ? resolve(referee.substr(0, colon), *port) : std::nullopt;
    transport = address ? Transport::connect(*address, clock) : nullptr;
    if (!transport) {
        if (log) log(LogLevel::Warning, "cannot dial the referee at " + referee);
        next = (next + 1) % referees.size();
        redialAt = clock() + kRedialDelay;
        return;
    }
    connection = kNoConnection;
}

void RefereeLink::onOpened() {
    // Set before the stories go out, as send drops everything while it is false.
    connected = true;
    if (log) log(LogLevel::Info, "the referee at " + referees[next] + " follows this relay's rooms");
    for (const auto& [key, story] : stories) {
        sendStory(story);
    }
}

void RefereeLink::receive(const Bytes& packet) {
    const std::optional<RefereeMessage> message = decodeRefereeMessage(packet);
    if (!message) {
        if (log) log(LogLevel::Warning, "the referee sent what this relay cannot read");
        return;
    }
    const auto* word = std::get_if<RefereeWord>(&*message);
    const std::optional<std::string> application = word ? offTheWire(word->application) : std::nullopt;
    if (!application) return;
    RefereeWord delivered = *word;
    delivered.application = *application;
    deliver(delivered);
}

// What the new referee needs to pick the room up: who sits where, and what the room has kept since the last
// word on it.
void RefereeLink::sendStory(const Story& story) {
    TapRoom room = story.room;
    room.startsHistory = true;
    send(room);
    for (const TapEvent& event : story.events) {
        send(event);
    }
}

void RefereeLink::tell(const TapRoom& room) {
    Story& story = stories[{room.application, room.name}];
    const bool isNew = story.room.name.empty();
    story.room = room;
    story.room.startsHistory = false;
    // A clock that reads zero is stored as one, since zero means not ended. The first ending
    // counts, so hearing of it again does not prolong the wait.
    if (room.ended && story.endedAt == Milliseconds(0)) story.endedAt = std::max(clock(), Milliseconds(1));
    if (room.startsHistory && !isNew) story.events.clear();
    send(room);
}

void RefereeLink::tell(const TapEvent& event) {
    const auto found = stories.find({event.application, event.name});
    // What the room keeps belongs to its story. While no referee listens, so does the rest, or a board's
    // unkept repeat of what it kept while its own line was down would be lost; a few of them are enough.
    if (found != stories.end() && (event.kept || !connected)) {
        std::deque<TapEvent>& events = found->second.events;
        // A new referee starts from the last word, so what came before it is no longer needed.
        if (event.playerNr == kRefereePlayerNr) events.clear();
        events.push_back(event);
        const auto unkept = [](const TapEvent& told) { return !told.kept; };
        if (std::ranges::count_if(events, unkept) > kMaxUnkeptPerRoom)
            events.erase(std::ranges::find_if(events, unkept));
        // The referee's word at the front stays and the event after it goes: at 65 entries index 1
        // is erased, or index 0 when no such word leads.
        if (events.size() > kMaxEventsPerRoom) {
            events.erase(events.begin() + (events.front().playerNr == kRefereePlayerNr ? 1 : 0));
        }
    }
    // The referee knows its own words.
    if (event.playerNr != kRefereePlayerNr) send(event);
}

void RefereeLink::tellRecord(const TapRoom& room, const std::vector<TapEvent>& events) {
    tell(room);
    for (const TapEvent& event : events) {
        tell(event);
        // tell does not send the referee's own words, but this referee has not heard them. With no
        // line up nothing goes out here, and onOpened replays the story later.
        if (event.playerNr == kRefereePlayerNr) send(event);
    }
}

void RefereeLink::forget(const std::string& application, const std::string& name) {
    stories.erase({application, name});
}

// Taken by value, so the escaping does not reach the copy in stories, which holds the plain name.
// A message that encode cannot write is left out.
void RefereeLink::send(TapMessage message) {
    if (!connected) return;
    std::visit([](auto& news) { news.application = onTheWire(news.application); }, message);
    if (const std::optional<Bytes> packet = encode(message)) transport->send(connection, *packet);
}

}  // namespace relay
