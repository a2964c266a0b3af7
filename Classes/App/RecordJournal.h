#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Containers.h"

/// The requests to change one account's record that the backend has not answered, oldest first. It lives in
/// the settings store, through logouts and restarts, and a request is written there before anyone sees what
/// it does.
///
/// The backend decides what a request does to the record, and makes each once: its key, this profile's
/// name and a number that only grows, says that a request sent again has been applied already. Until the
/// answer comes, the request's effects on the record are shown as the game expects them.
class RecordJournal {
public:
    enum class Op { Add, Set, Text };

    /// What a request is expected to do to one field of the record.
    struct Change {
        std::string key;
        Op op = Op::Add;
        std::int64_t amount = 0;
        std::string text;
    };

    struct Request {
        int number = 0;
        std::string kind;
        /// A JSON object: what the request names beyond its kind.
        std::string parameters = "{}";
        std::vector<Change> effects;

        /// This profile's name with the number: what makes the request happen once.
        std::string key() const;
    };

    explicit RecordJournal(std::string_view objectId);

    bool empty() const { return requests.empty(); }
    const std::vector<Request>& pending() const { return requests; }

    /// The number for a request made now; the numbers keep growing across launches.
    int nextNumber();
    /// Saves the request, numbered by nextNumber().
    void append(Request request);

    /// The backend has answered every request up to this number.
    void confirmUpTo(int number);

    /// The least number that a request made now can have.
    static int numberNow();
    bool holdsRequestsBefore(int number) const;

    /// The body of one call that asks for the oldest pending requests, in order, as many as one call takes.
    std::string callBody() const;
    /// The number of the last request that callBody() holds.
    int lastInCall() const;

    /// The value of a counter after the effects of the pending requests from the one numbered `after` on.
    std::int64_t replayOnto(std::string_view key, std::int64_t value, int after = 0) const;
    /// The last text that a pending request from `after` on expects for the field, or nothing.
    const std::string* pendingText(std::string_view key, int after = 0) const;

    /// This profile's name on the backend: random, made once.
    static std::string profileId();

private:
    void save() const;
    std::size_t requestsInCall() const;

    std::string settingsKey;
    std::string numberKey;
    std::vector<Request> requests;
};
