#pragma once

#include <string>

#include "App/RecordJournal.h"
#include "engine/core/Containers.h"

/// One request to the backend to change the signed-in player's record, such as a match's result or a
/// striker bought. The counters changed while it lives (App/Counters.h) are what the game expects it to do,
/// and are shown at once; when it ends it goes to the journal, and the backend's answer then says what it
/// did. Names of kinds and parameters are the backend's.
class RecordRequest {
public:
    explicit RecordRequest(std::string kind, engine::Dictionary* parameters = nullptr);
    ~RecordRequest();
    RecordRequest(const RecordRequest&) = delete;
    RecordRequest& operator=(const RecordRequest&) = delete;

    /// What makes it happen once, also for the requests that name it; empty while nobody is signed in.
    std::string key() const;

    /// The request that the counters' changes belong to now, or null.
    static RecordRequest* current();
    void expect(RecordJournal::Change change);

private:
    std::string objectId;
    RecordJournal::Request request;
    RecordRequest* outer;
};
