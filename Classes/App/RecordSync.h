#pragma once

#include <map>
#include <string>

#include "App/RecordJournal.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/HttpClient.h"

/// Takes the signed-in account's journal to the backend: one call at a time, each carrying every request
/// that is pending once it is in the settings file, and again after a pause while the backend does not
/// answer. A request that arrived before is known by its key, so sending it again is always safe. The record
/// in the answer is what the backend decided, and the screens show it. The player hears, quietly and once,
/// that progress is waiting, and later that it has arrived.
class RecordSync {
public:
    static RecordSync& instance();

    RecordSync();

    /// Sends what is pending, unless a call is on its way already.
    void send();
    /// The same for requests kept from before this launch: the player hears when they arrive.
    void resume();

    /// Nothing is pending for the signed-in account, or nobody is signed in.
    bool isIdle() const;

    static constexpr char kWaitingText[] =
        "Saved on this device. Your progress goes to the server when it answers.";
    static constexpr char kArrivedText[] = "Your progress has reached the server.";

private:
    void onAnswer(const engine::HttpResponse* response, const std::string& objectId, int upTo);
    void adoptRecord(const engine::Dictionary* record, const RecordJournal& journal, int upTo);
    /// A result that the backend would not count: the player hears why.
    void tellRefusal(const engine::Dictionary& answer, const std::map<std::string, std::string>& kinds);
    void onFailure(const engine::HttpResponse* response);
    void tick(float seconds);
    void waitBeforeRetrying();
    void tell(const char* text);

    engine::Lifetime lifetime;
    /// The number of the first change that this launch could make.
    int launchedAt;
    bool sending = false;
    /// Negative while no retry is due.
    float retryIn = -1;
    float retryDelay = 0;
    /// What is pending has not reached the settings file yet.
    bool sendOnceSaved = false;
    bool toldWaiting = false;
    bool announceArrival = false;
};
