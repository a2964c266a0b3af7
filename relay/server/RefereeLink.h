#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "relay/server/Log.h"
#include "relay/wire/Codec.h"
#include "relay/wire/Transport.h"

namespace relay {

// The relay's line to its referee. It tells the referee of every room, and hands on what the referee answers.
// It keeps, for each room, its seats and the kept events since the referee's last word on it, which is itself
// kept, and a few of the others raised while no referee listened: so a referee that it dials after the last
// one went away picks every room up where the last one left it. While no referee answers, the relay serves as
// before, and the rooms' news waits here.
class RefereeLink {
public:
    using Deliver = std::function<void(const RefereeWord&)>;

    // `referees` are "host:port", tried in turn.
    RefereeLink(std::vector<std::string> referees, Clock clock, Log log, Deliver deliver);
    RefereeLink(const RefereeLink&) = delete;
    RefereeLink& operator=(const RefereeLink&) = delete;
    ~RefereeLink();

    // Sends and receives without waiting; dials the next referee when the line is down.
    void service();
    bool isConnected() const { return connected; }

    void tell(const TapRoom& room);
    void tell(const TapEvent& event);
    // The story of a room from a record that another process left, for a referee that has heard none of it,
    // its own last word included.
    void tellRecord(const TapRoom& room, const std::vector<TapEvent>& events);
    // The room has ended and been ruled on, or will never be.
    void forget(const std::string& application, const std::string& name);

    // Bounds what one room can hold here: more than the room keeps itself.
    static constexpr std::size_t kMaxEventsPerRoom = 64;
    // Of those, the events that the room does not keep, raised while no referee listened.
    static constexpr std::ptrdiff_t kMaxUnkeptPerRoom = 16;
    // How long an ended room waits here for its ruling.
    static constexpr Milliseconds kEndedRoomLifetime{10 * 60 * 1000};
    // Between two tries of a referee that cannot be reached.
    static constexpr Milliseconds kRedialDelay{1000};

private:
    using RoomKey = std::pair<std::string, std::string>;

    struct Story {
        TapRoom room;
        std::deque<TapEvent> events;  // the referee's last word first, if there is one
        Milliseconds endedAt{0};
    };

    void dial();
    void onOpened();
    void receive(const Bytes& packet);
    void sendStory(const Story& story);
    void send(TapMessage message);

    std::vector<std::string> referees;
    Clock clock;
    Log log;
    Deliver deliver;
    std::unique_ptr<Transport> transport;
    ConnectionId connection = kNoConnection;
    bool connected = false;
    std::size_t next = 0;  // the referee dialled, or to dial
    Milliseconds redialAt{0};
    std::map<RoomKey, Story> stories;
};

}  // namespace relay
