#pragma once

#include <optional>
#include <vector>

#include "tests/rig/Cable.h"
#include "tools/src/soak/Soak.h"
#include "tools/src/soak/online/Status.h"

namespace soak::online {

/// What was done to a match beyond the short cuts, which every match must survive.
struct Blow {
    enum class Kind {
        None,
        /// The victim leaves, and both lines are sound.
        Quit,
        /// The victim leaves while one of the lines is down.
        QuitInACut,
        /// The victim's line comes back just as everybody gives up.
        CloseCall,
        /// The victim's line stays down.
        LongCut,
        /// Both lines go down, each for any time at all.
        BothCut,
        /// The victim's line stays down until the other has claimed the match, and comes back in time to
        /// learn of it.
        ClaimFound,
        /// The victim's game stands still, as a phone does when it is put away, and its line with it.
        Suspended,
        /// Both lines stay down past the time that either game waits.
        BothAway,
        /// The victim's line goes down, and its game is killed and launched again.
        Relaunched,
        /// A relay process of the region, its store, a backend or the database is down for a while.
        Outage,
    };

    Kind kind = Kind::None;
    int victim = 0;
};

/// What a run of the soak aims at.
enum class Focus {
    /// Any of the blows, and short cuts at any moment.
    Everything,
    /// A blow of this kind to every match.
    Claims,
    Suspensions,
    /// Both players away past the limit, or one relaunched while away.
    LongBreaks,
    /// No cuts at all, over lines that lose 15 % each way and take 150 ms, give or take 100.
    PoorLine,
    /// Only the search, over lines that lose a fifth of their datagrams: a player leaves at the toss.
    Searches,
    /// One relay process of a region of three killed, its store, a backend or the database, at a moment of
    /// each
    /// match.
    Outages,
};

/// What is down, from when until when.
struct Outage {
    enum class Of {
        /// A relay process, killed outright and started again on its port.
        Relay,
        /// The region's store, killed and started again empty.
        Store,
        /// One of the two backends behind the balancer, killed outright and started again on its port.
        Backend,
        /// The backends' database, stopped and started again.
        Database,
    };
    Of of = Of::Relay;
    /// Of a relay: 0 to 2.
    int process = 0;
    float from = 0;
    float until = 0;

    /// The games' lines to the relay are as good as cut meanwhile.
    bool cutsTheLines() const { return of == Of::Relay || of == Of::Store; }
};
inline constexpr std::array kOutageNames{"relay", "store", "backend", "database"};

/// Cuts the two lines at chosen moments of the play, and tells players to leave.
class Saboteur {
public:
    Saboteur(std::uint32_t seed, std::array<Cable*, 2> cables, Tally& tally, Focus focus);

    /// Call it after every step, before the relay runs.
    void act(const std::array<Status, 2>& statuses, float now);

    /// A relaunch is ordered once.
    Order orderFor(int device);
    Blow blowTo(int match) const { return blows.at(match); }
    bool hasCut() const { return lines[0].until > 0 || lines[1].until > 0; }
    /// The match has had a blow or a cut.
    bool hasStruck(int match) const { return struck.at(match); }
    bool isSuspended(int device) const { return clock < lines[device].suspendedUntil; }
    /// Ends a suspension that is over, and answers how long it lasted; 0 for none.
    float wake(int device);
    /// No cut of the device's line, and no suspension of its game, has touched the time from `from` to `to`.
    bool wasSound(int device, float from, float to) const;
    /// The end of the device's last cut; 0 before any.
    float lineBackAt(int device) const { return lines[device].until; }
    /// The last outage of a process or the store; none before one.
    const std::optional<Outage>& lastOutage() const { return outage; }

private:
    enum class Direction { Both, ToRelay, ToDevice };

    struct Line {
        Cable* cable;
        float from = 0;
        float until = 0;
        Direction direction = Direction::Both;
        /// The share of datagrams that the line loses even while it is sound.
        double loss = 0;
        std::vector<std::pair<float, float>> cuts;
        float suspendedFrom = 0;
        float suspendedUntil = 0;
    };

    struct Plan {
        Blow::Kind kind = Blow::Kind::None;
        Moment moment = Moment::Aiming;
        int earliestTurn = 0;
    };

    void planMatch();
    void onMoment(const Status& status);
    void deal(Blow blow, float start);
    void cutBriefly(float start);
    void cut(int device, float start, float seconds);
    void suspend(int device, float start, float seconds);
    void operate(const Line& line) const;

    Dice dice;
    Tally& tally;
    Focus focus;
    std::array<Line, 2> lines;

    float clock = 0;
    int match = -1;
    std::array<Moment, 2> lastMoments{};
    Plan plan;
    std::array<Blow, kMaxMatches> blows;
    std::array<bool, kMaxMatches> struck{};
    std::optional<int> quitter;
    std::optional<std::pair<int, float>> relaunch;  // the device, and when
    std::optional<Outage> outage;
};

}  // namespace soak::online
