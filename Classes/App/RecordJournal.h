#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Containers.h"

/// The changes to one account's record that the backend has not confirmed, oldest first. It lives in the
/// settings store, through logouts and restarts, and a change is written there before anyone sees it.
///
/// Each change carries a number that only grows. The backend keeps, in the same atomic update, the number
/// of the last change that it took from this profile, so a record read later tells which changes are in it
/// and which are still to be added on top. That is also why a change that arrived although its answer was
/// lost is never counted twice.
class RecordJournal {
public:
    enum class Op { Add, Set, Text };

    struct Change {
        int number = 0;
        std::string key;
        Op op = Op::Add;
        std::int64_t amount = 0;
        std::string text;
    };

    /// The backend's field that holds, for each profile, the number of its last change that arrived.
    static constexpr char kAppliedField[] = "applied_changes";

    explicit RecordJournal(std::string_view objectId);

    bool empty() const { return changes.empty(); }
    const std::vector<Change>& pending() const { return changes; }

    /// Gives the change its number, and saves it.
    void append(Change change);

    /// The backend holds every change up to this number.
    void confirmUpTo(int number);

    /// The least number that a change made now can have.
    static int numberNow();
    bool holdsChangesBefore(int number) const;

    /// The number of this profile's last change that is in the record; 0 when the record names none.
    static int appliedIn(const engine::Dictionary& user);

    /// Forgets the changes that the record holds already, and answers the value of each counter with the
    /// others on top, starting from `values`.
    std::map<std::string, std::int64_t> applyOnTop(const engine::Dictionary& user,
                                                   std::map<std::string, std::int64_t> values);

    /// The body of one update that makes every pending change, and says so.
    std::string updateBody() const;

    /// The value of a counter after the changes from the one numbered `after` on.
    std::int64_t replayOnto(std::string_view key, std::int64_t value, int after) const;

    /// This profile's name on the backend: random, made once.
    static std::string profileId();

private:
    void save() const;

    std::string settingsKey;
    std::string numberKey;
    std::vector<Change> changes;
};
