#include "tests/relay/RelayFixture.h"

using namespace relay;

namespace {

constexpr std::uint8_t kGreeting = 15;
constexpr Milliseconds kPatience = 20s;
constexpr Milliseconds kSilenceBeforeMovingOn = 5s;
constexpr const char* kHostileAddress = "127.0.0.2";

// Looks for an opponent as the game does: it greets whoever it meets, and searches again whenever the other
// leaves, or says nothing for five seconds. It has met when both have greeted each other.
class Seeker {
public:
    Seeker(RecordingClient& client, RoomOptions room, RoomSearch search, int id, Milliseconds now)
        : client(client), room(std::move(room)), wanted(std::move(search)), id(id), startedAt(now) {
        client.answer.reset();
        client.connect();
    }

    void act(Milliseconds now) {
        if (partner || now - startedAt > kPatience) return;
        if (client.connectionError) {
            client.connectionError.reset();
            client.answer.reset();
            client.connect();
            step = Step::Connecting;
            return;
        }
        const std::optional<Error> answer = std::exchange(client.answer, std::nullopt);
        switch (step) {
            case Step::Connecting:
                if (answer == Error::None) search();
                break;
            case Step::Searching:
                if (!answer) break;
                if (*answer == Error::None) return enter(now);
                if (*answer == Error::NoMatchFound && client.roomListUpdates == updatesBefore) {
                    client.opCreateRoom("room " + std::to_string(id), room);
                    step = Step::Creating;
                    break;
                }
                search();
                break;
            case Step::Creating:
                if (!answer) break;
                if (*answer == Error::None) return enter(now);
                search();
                break;
            case Step::Seated: actSeated(now); break;
            case Step::Leaving:
                if (answer) search();
                break;
        }
    }

    // The id of the one it met, once both have greeted.
    std::optional<int> partner;
    bool wasKeptWaiting = false;

private:
    enum class Step { Connecting, Searching, Creating, Seated, Leaving };

    void search() {
        updatesBefore = client.roomListUpdates;
        client.opJoinRandomRoom(wanted);
        step = Step::Searching;
    }

    void enter(Milliseconds now) {
        step = Step::Seated;
        client.events.clear();
        comingsBefore = client.comingsAndGoings.size();
        greetedAt.reset();
        enteredAt = now;
    }

    void actSeated(Milliseconds now) {
        const bool someoneLeft =
            std::any_of(client.comingsAndGoings.begin() + comingsBefore, client.comingsAndGoings.end(),
                        [](const std::string& news) { return !news.ends_with("joined"); });
        if (someoneLeft) return leave();
        if (!greetedAt && client.room().playerCount() == 2) {
            client.opRaiseEvent(kGreeting, Table().put(1, id));
            greetedAt = now;
        }
        if (!greetedAt) return;
        if (const std::vector<Table> greetings = client.received(kGreeting); !greetings.empty()) {
            partner = greetings.front().get<int>(1);
        } else if (now - *greetedAt >= kSilenceBeforeMovingOn) {
            wasKeptWaiting = true;
            leave();
        }
    }

    void leave() {
        client.opLeaveRoom();
        step = Step::Leaving;
    }

    RecordingClient& client;
    RoomOptions room;
    RoomSearch wanted;
    int id;
    Milliseconds startedAt;
    Step step = Step::Connecting;
    int updatesBefore = 0;
    std::size_t comingsBefore = 0;
    Milliseconds enteredAt{0};
    std::optional<Milliseconds> greetedAt;
};

class Matchmaking : public RelayFixture {
protected:
    // Connects from the hostile address, again whenever the last connection was dropped.
    Intruder& fromHostileAddress(Intruder*& current) {
        if (!current || current->droppedFor) {
            if (current) std::erase_if(intruders, [&](const Intruder& one) { return &one == current; });
            current = &addIntruder(kHostileAddress);
            current->send(hello());
        }
        return *current;
    }
};

}  // namespace

// Twenty rooms held open from one address and never answered, one connection of the same address that
// searches and leaves as fast as the relay answers, and another that sits silent in whatever room it lands
// in: two hundred players of other addresses, arriving over twenty seconds, all still meet each other.
TEST_F(Matchmaking, HonestPlayersMeetWhileOneAddressSquatsAndSearchesInALoop) {
    const Bytes squat = *encode(CreateRoom{"squat", listedRoom()});
    const Bytes searching = *encode(JoinRandomRoom{search()});
    const Bytes leaving = *encode(LeaveRoom{});
    int squatsHeld = 0;
    for (int i = 0; i < 20; ++i) {
        Intruder& squatter = addIntruder(kHostileAddress);
        squatter.send(hello());
        squatter.send(squat);
        run(50ms);
        squatsHeld += squatter.seated;
    }
    Intruder* looper = nullptr;
    Intruder* sitter = nullptr;
    std::optional<Milliseconds> sitterSeatedAt;
    int loopedSearches = 0;

    constexpr int kSeekers = 200;
    std::list<Seeker> seekers;
    const Milliseconds start = now;
    while (now < start + 45s) {
        const int due = static_cast<int>((now - start) / 100ms) * 2;
        while (std::ssize(seekers) < std::min(due, kSeekers)) {
            const int id = static_cast<int>(seekers.size());
            Player& client = addPlayerFrom("127.0.1." + std::to_string(1 + id));
            seekers.emplace_back(client, listedRoom(), search("level = 5"), id, now);
        }
        if (Intruder& loop = fromHostileAddress(looper); !loop.isWaiting()) {
            loopedSearches += !loop.seated;
            loop.ask(loop.seated ? leaving : searching);
        }
        if (Intruder& sit = fromHostileAddress(sitter); sit.seated) {
            if (!sitterSeatedAt) sitterSeatedAt = now;
            if (now - *sitterSeatedAt > 4s && !sit.isWaiting()) sit.ask(leaving);
        } else if (!sit.isWaiting()) {
            sitterSeatedAt.reset();
            sit.ask(searching);
        }
        step();
        for (Seeker& seeker : seekers) {
            seeker.act(now);
        }
        if (std::ssize(seekers) == kSeekers &&
            std::ranges::all_of(seekers, [](const Seeker& seeker) { return seeker.partner.has_value(); })) {
            break;
        }
    }

    EXPECT_GT(squatsHeld, 0);
    EXPECT_GT(loopedSearches, 100);
    int met = 0;
    int keptWaiting = 0;
    std::vector<const Seeker*> byId;
    for (const Seeker& seeker : seekers) {
        byId.push_back(&seeker);
    }
    for (const Seeker& seeker : seekers) {
        keptWaiting += seeker.wasKeptWaiting;
        if (!seeker.partner) continue;
        ++met;
        ASSERT_GE(*seeker.partner, 0);
        ASSERT_LT(*seeker.partner, kSeekers);
        EXPECT_NE(byId[*seeker.partner], &seeker);
    }
    EXPECT_EQ(met, kSeekers);
    // The squatters' rooms kept a few players waiting before the relay barred their address.
    EXPECT_LE(keptWaiting, 10);
}
