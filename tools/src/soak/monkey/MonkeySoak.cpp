// Random touches over every screen, with the real backend, Java side and relay.
//
// The backend makes up its ids and keeps earlier cases' players, so a case that reads a leaderboard may take
// another turn when it is played alone. With BRIMSTALL_VERBOSE set, the log shows each act and screen.

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>

#include "App/Keys.h"
#include "App/SHUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"
#include "tests/driver/GameDriver.h"
#include "tools/src/soak/Soak.h"
#include "tools/src/soak/monkey/Monkey.h"
#include "tools/src/soak/monkey/Screens.h"
#include "tools/src/soak/monkey/WayOut.h"

using namespace engine;
using soak::require;

namespace {

// Sets both the length of a case and how a count is divided into seeds: the default of 200000
// makes 400 cases. The summary below names the 500 as well.
constexpr int kTouchesPerCase = 500;
// A way out is sought after so many acts on average, and after so many new screens, so that a screen that is
// seldom reached or soon left has its turn too.
constexpr int kActsBetweenWaysOut = 400;
constexpr int kNewScreensBetweenWaysOut = 10;
// With fewer touches in all, a screen that was never reached is no violation.
constexpr double kTouchesToReachAll = 200000;

// 16:9, 20:9 and 4:3.
constexpr Size kShapes[] = {{1920, 1080}, {2400, 1080}, {1440, 1080}};
// None of these may be negative, either in the game's settings or in the record on the backend.
constexpr const char* kCounters[] = {
    keys::kCoins,     keys::kCash,          keys::kSpins,        keys::kPowder,   keys::kBullseye,
    keys::kGames,     keys::kWins,          keys::kPotted,       keys::kBestTime, keys::kXp,
    keys::kWinStreak, keys::kTotalWinnings, keys::kMonthWinnings};

/// The players who start a case logged in, with the tutorial behind them.
const TestBackend::Fields kPlayers[] = {
    {{keys::kCoins, 50}, {keys::kCash, 0}, {keys::kSpins, 0}, {keys::kPowder, 0}, {keys::kBullseye, 0}},
    {{keys::kCoins, 3000}, {keys::kCash, 40}, {keys::kSpins, 3}, {keys::kXp, 99}},
    {{keys::kCoins, INT_MAX - 100}, {keys::kCash, 5000}, {keys::kSpins, 50}, {keys::kXp, 500000}},
};

// Joins the names from the bottom screen to the topmost, as in "A > B". The result is empty when
// no known screen shows, which inspect() relies on.
std::string pathOf(const std::vector<screens::Showing>& showing) {
    std::string path;
    for (const screens::Showing& screen : showing) {
        path += (path.empty() ? "" : " > ") + screen.name;
    }
    return path;
}

bool isNegativeNumber(const std::string& text) {
    // "-5" counts, but "-" and "-a" do not. The cast is needed because isdigit() is undefined for
    // a negative char.
    return text.size() > 1 && text[0] == '-' && std::isdigit(static_cast<unsigned char>(text[1]));
}

// One object plays all the seeds of a worker, so the backend and the rival's account carry over
// from case to case, while the game, platform and monkey are made anew.
class MonkeySoak : public soak::Player {
public:
    void play(std::uint32_t seed, soak::Tally& tally) override {
        soak::Dice dice(seed, 0);
        GameDriver game({.screen = dice.oneOf(kShapes), .seed = seed, .record = false});
        LivePlatform platform(game, backend);
        // Two cases in three start logged in. The relaunch comes after the sign-in and the
        // setting, so that the game starts up with both in place.
        if (!dice.oneIn(3)) {
            platform.signIn(dice.oneOf(kPlayers));
            settings().setBool(keys::kPlayTutorial, false);
            platform.relaunch();
        }
        game.step();

        Monkey monkey(game, platform, rivalId, seed);
        std::set<std::string> visited;
        // Counts touches and not acts, since many acts, such as a pause or a push, touch nothing.
        while (monkey.touches() < kTouchesPerCase) {
            const char* act = monkey.act();
            const bool isNew = visited.insert(inspect(game, act, tally)).second;
            // A screen is new when it is topmost for the first time in this case, and then the
            // chance is one in ten instead of one in 400.
            const bool isDue = dice.oneIn(isNew ? kNewScreensBetweenWaysOut : kActsBetweenWaysOut);
            // Once the touches are used up, a way out is sought whatever the roll, so a case that
            // gets this far has at least one search.
            if (monkey.touches() < kTouchesPerCase && !isDue) continue;

            // Taken before the search, which moves the game on; the message needs both the start
            // and the place where it ended.
            const std::string start = pathOf(screens::showing(game));
            const bool found = findWayOut(game, monkey, dice);
            require(found,
                    "no way out of " + start + "; the search ended on " + pathOf(screens::showing(game)));
            inspect(game, "way out", tally);
            tally.add("waysOut");
        }
        if (SHUtils::isCurrentUserLogedin()) inspect(platform.record());
        tally.add("touches", monkey.touches());
        tally.add("frames", static_cast<double>(game.frameCount()));
    }

private:
    /// Answers the name of the topmost screen.
    static std::string inspect(const Driver& game, const char* act, soak::Tally& tally) {
        const std::vector<screens::Showing> showing = screens::showing(game);
        const std::string place = pathOf(showing);
        log("monkey: %s, now on %s", act, place.c_str());
        require(!place.empty(), "the screen is not one that the soak knows");
        // Every screen in the pile is counted, not just the topmost, so the counts by screen may
        // add up to more than the acts.
        for (const screens::Showing& screen : showing) {
            tally.add(screen.name);
        }
        // A sum that wraps past the largest int turns negative and is caught here. One of the
        // starting players has only 100 coins to go before that point.
        for (const char* key : kCounters) {
            require(settings().getInt(key) >= 0, key + (" is negative on " + place));
        }
        require(std::ranges::none_of(game.texts(), isNegativeNumber), "a negative number shows on " + place);
        const std::vector<std::string> missing = game.missingResources();
        // The test stands outside require(), because its arguments are evaluated before the call,
        // and front() must not be called on an empty vector.
        if (!missing.empty()) require(false, missing.front() + " is missing on " + place);
        return showing.back().name;
    }

    static void inspect(const JsonView& record) {
        for (const char* key : kCounters) {
            require(record[key].number() >= 0, key + std::string(" is negative on the backend"));
        }
    }

    const TestBackend& backend = TestBackend::shared();
    // Must stay below `backend`, as members are initialized in the order they are declared.
    const std::string rivalId = backend.createUser({{keys::kNickName, "Rival"}}).objectId;
};

// Each name brings its own leading space, and the result is empty when every screen was reached;
// the complaint below builds on both.
std::string unreached(const soak::Tally& tally) {
    std::string list;
    for (const std::string& name : screens::names()) {
        if (tally[name] == 0) list += " " + name;
    }
    return list;
}

std::string figures(const soak::Tally& tally) {
    std::string text =
        format("%.0f touches in %.0f frames, %.0f ways out found; acts by screen:", tally["touches"],
               tally["frames"], tally["waysOut"]);
    for (const std::string& name : screens::names()) {
        text += format(" %s %.0f", name.c_str(), tally[name]);
    }
    return text;
}

// Constructing this object at start-up is what makes the kind known to the command line.
const soak::Registration monkey({
    .name = "monkey",
    .summary = "random touches over every screen; the count is of touches, 500 to a seed",
    .defaultCount = 200000,
    .countPerCase = kTouchesPerCase,
    .makePlayer = [] { return std::make_unique<MonkeySoak>(); },
    .figures = figures,
    .complaint =
        [](const soak::Tally& tally) {
            // An empty complaint means that all is well, so a run too short to judge gives the
            // same answer as one that reached everything.
            const std::string missed = tally["touches"] >= kTouchesToReachAll ? unreached(tally) : "";
            return missed.empty() ? missed : "never reached:" + missed;
        },
});

}  // namespace
