#pragma once

#include <string>

#include "engine/core/Lifetime.h"
#include "engine/platform/HttpClient.h"

/// Takes the signed-in account's journal to the backend: one update at a time, each carrying every change
/// that is pending once it is in the settings file, and again after a pause while the backend does not
/// answer. The player hears, quietly and once, that progress is waiting, and later that it has arrived.
class RecordSync {
public:
    static RecordSync& instance();

    RecordSync();

    /// Sends what is pending, unless an update is on its way already.
    void send();
    /// The same for changes kept from before this launch: the player hears when they arrive. After a
    /// restore, whose record has told which changes arrived, nothing needs to be checked first.
    void resume(bool recordJustRead = false);

    /// Nothing is pending for the signed-in account, or nobody is signed in.
    bool isIdle() const;

    static constexpr char kWaitingText[] =
        "Saved on this device. Your progress goes to the server when it answers.";
    static constexpr char kArrivedText[] = "Your progress has reached the server.";

private:
    void onAnswer(const engine::HttpResponse* response, const std::string& objectId, int upTo);
    void checkWhatArrived(const std::string& objectId);
    void onFailure(const engine::HttpResponse* response);
    void tick(float seconds);
    void waitBeforeRetrying();
    void tell(const char* text);

    engine::Lifetime lifetime;
    /// The number of the first change that this launch could make.
    int launchedAt;
    bool sending = false;
    /// An update may have arrived although no answer said so; so may one of the last launch.
    bool unsure = true;
    /// Negative while no retry is due.
    float retryIn = -1;
    float retryDelay = 0;
    /// What is pending has not reached the settings file yet.
    bool sendOnceSaved = false;
    bool toldWaiting = false;
    bool announceArrival = false;
};
