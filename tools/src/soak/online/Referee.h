#pragma once

#include <map>

#include "tests/driver/JsonView.h"
#include "tools/src/soak/online/Saboteur.h"
#include "tools/src/soak/online/Terms.h"

namespace soak::online {

/// Holds the two games to each other, and their accounts to the results.
class Referee {
public:
    explicit Referee(Tally& tally) : tally(tally) {}

    /// Call it after every step.
    void watch(const std::array<Status, 2>& statuses, const Saboteur& saboteur, float now);

    // --- When both players have gone ---

    void judgeMatches(const std::array<Status, 2>& statuses, const Saboteur& saboteur);
    static void audit(const Status& status, const Terms& terms, const JsonView& account);

private:
    struct Progress {
        int match = -1;
        int turn = -1;
        Moment moment = Moment::Searching;
        float since = 0;
    };

    void compareSetUp(const Status& status);
    void compareVerdict(int device, const TurnVerdict& verdict);
    void watchConnection(int device, const Status& status, const Saboteur& saboteur, float now);

    Tally& tally;
    std::array<Progress, 2> progress;
    std::array<int, 2> drops{};
    std::array<int, 2> rejoins{};
    std::array<float, 2> frozen{};
    std::array<int, 2> playedMatch{-1, -1};
    std::array<int, 2> endedMatch{-1, -1};
    std::array<float, 2> endedAt{};
    std::array<float, 2> matchStartedAt{};
    /// By match and turn: the set-ups that only one of the games has reached.
    std::map<std::pair<int, int>, SetUp> unconfirmed;
    /// Likewise the verdicts, with the game that told each.
    std::map<std::pair<int, int>, std::pair<int, TurnVerdict>> unconfirmedVerdicts;
    std::array<std::pair<int, int>, 2> lastVerdict{{{-1, -1}, {-1, -1}}};
};

}  // namespace soak::online
