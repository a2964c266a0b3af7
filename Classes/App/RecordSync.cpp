#include "App/RecordSync.h"

#include <algorithm>

#include "App/BotSeed.h"
#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/JsonNumber.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/RecordJournal.h"
#include "App/Resources.h"
#include "App/SHUtils.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Service.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr float kFirstRetrySeconds = 2;
constexpr float kLongestRetrySeconds = 30;
/// The backend's code for a session that has ended: nothing goes through until the next login.
constexpr int kInvalidSession = 209;
/// The backend's function that applies requests for the record.
constexpr char kRecordFunction[] = "/functions/record";

constexpr float kNoticeSeconds = 4;
constexpr float kNoticeFontSize = 30;
constexpr float kNoticeHeight = 0.06f;
constexpr char kNoticeName[] = "progressNotice";

/// The results that the backend checks for itself before it counts them: what the player hears of a refusal.
constexpr std::pair<std::string_view, const char*> kToldRefusals[] = {
    {"match_result", "The server did not count your match: "},
    {"best_time", "The server did not count your time: "},
};

/// What to tell of a refusal of this kind, or null.
const char* refusalText(std::string_view kind) {
    const auto* told = std::ranges::find(kToldRefusals, kind, [](const auto& entry) { return entry.first; });
    return told != std::end(kToldRefusals) ? told->second : nullptr;
}

}  // namespace

RecordSync& RecordSync::instance() {
    return service<RecordSync>();
}

RecordSync::RecordSync() : launchedAt(RecordJournal::numberNow()) {
    director().scheduleEveryFrame(lifetime, [this](float seconds) { tick(seconds); });
    settings().whenSaved(lifetime, [this] {
        if (std::exchange(sendOnceSaved, false)) send();
    });
}

bool RecordSync::isIdle() const {
    return !SHUtils::isCurrentUserLogedin() || RecordJournal(SHUtils::getCurrentUserObjID()).empty();
}

void RecordSync::send() {
    if (sending || !SHUtils::isCurrentUserLogedin()) return;
    // Only what is on disk goes out: a change that the backend took and this device then lost would come
    // back, and a pack handed over again would count twice.
    if (!settings().isSaved(settings().changeCount())) {
        sendOnceSaved = true;
        return;
    }
    const std::string objectId = SHUtils::getCurrentUserObjID();
    const RecordJournal journal(objectId);
    if (journal.empty()) return;

    sending = true;
    retryIn = -1;
    const int upTo = journal.lastInCall();
    HttpRequest request =
        SHUtils::httpPostObject(SHUtils::backendUrl(kRecordFunction), journal.callBody(),
                                SHUtils::SESSION_TOKEN + settings().getString(keys::kSessionToken));
    request.once = true;
    http().send(SHUtils::tagged("updateData", std::move(request)), lifetime,
                [this, objectId, upTo](const HttpResponse* response) { onAnswer(response, objectId, upTo); });
}

void RecordSync::resume() {
    // Only what waited from an earlier launch: a login's own changes, such as a guest's new name, are news
    // to nobody.
    announceArrival =
        announceArrival || (SHUtils::isCurrentUserLogedin() &&
                            RecordJournal(SHUtils::getCurrentUserObjID()).holdsRequestsBefore(launchedAt));
    send();
}

void RecordSync::onAnswer(const HttpResponse* response, const std::string& objectId, int upTo) {
    sending = false;
    const Dictionary* result = response && response->succeeded()
                                   ? json::objectField(SHUtils::parseJsonResponse(response), "result")
                                   : nullptr;
    const Dictionary* record = json::objectField(result, "record");
    // A success without a record is somebody else's page, such as that of a hotel's network.
    if (!record) return onFailure(response);

    RecordJournal journal(objectId);
    std::map<std::string, std::string> kinds;
    for (const RecordJournal::Request& request : journal.pending()) {
        kinds[request.key()] = request.kind;
    }
    journal.confirmUpTo(upTo);
    retryDelay = 0;
    if (objectId == SHUtils::getCurrentUserObjID()) {
        adoptRecord(record, journal, upTo);
        botseed::adopt(*record);
        if (const Array* answers = json::arrayField(result, "answers")) {
            for (std::size_t index = 0; index < answers->size(); ++index) {
                auto* answer = answers->get<Dictionary>(index);
                if (!answer) continue;
                notifications().post(notif::kRecordAnswered, answer);
                tellRefusal(*answer, kinds);
            }
        }
    }
    if (!journal.empty()) return send();
    toldWaiting = false;
    if (std::exchange(announceArrival, false)) tell(kArrivedText);
}

void RecordSync::tellRefusal(const Dictionary& answer, const std::map<std::string, std::string>& kinds) {
    const std::string refused = json::textField(&answer, "refused");
    const auto kind = kinds.find(json::textField(&answer, "key"));
    if (refused.empty() || kind == kinds.end()) return;
    if (const char* text = refusalText(kind->second)) tell((text + refused + ".").c_str());
}

// The backend's values, with what the requests sent since are expected to do on top.
void RecordSync::adoptRecord(const Dictionary* record, const RecordJournal& journal, int upTo) {
    bool changed = false;
    for (const char* key : counters::kKeys) {
        const auto* number = record->get<JsonNumber>(key);
        if (!number || !counters::isSound(number->doubleValue)) continue;
        const int before = counters::get(key);
        counters::adopt(key, journal.replayOnto(key, number->intValue, upTo));
        changed = changed || counters::get(key) != before;
    }
    if (const String* strikers = record->get<String>(keys::kUnlockedStrikers)) {
        const std::string* pending = journal.pendingText(keys::kUnlockedStrikers, upTo);
        const std::string& owned = pending ? *pending : strikers->text;
        changed = changed || owned != settings().getString(keys::kUnlockedStrikers);
        settings().setString(keys::kUnlockedStrikers, owned);
    }
    if (changed) notifications().post(notif::kCountersChanged);
}

void RecordSync::onFailure(const HttpResponse* response) {
    const Dictionary* answer = response ? SHUtils::parseJsonResponse(response) : nullptr;
    log("the record's changes wait for the backend (%i)", response ? response->code : 0);
    if (json::intField(answer, "code") == kInvalidSession) return;
    announceArrival = true;
    // While nothing can be saved the player has heard so, and "saved" would be a lie.
    if (!settings().cannotSave() && !std::exchange(toldWaiting, true)) tell(kWaitingText);
    waitBeforeRetrying();
}

void RecordSync::tick(float seconds) {
    if (retryIn < 0 || sending) return;
    retryIn -= seconds;
    if (retryIn < 0) send();
}

void RecordSync::waitBeforeRetrying() {
    retryDelay = std::clamp(retryDelay * 2, kFirstRetrySeconds, kLongestRetrySeconds);
    retryIn = retryDelay;
}

// Quietly: a line low on the screen, over whatever scene is up, that goes by itself.
void RecordSync::tell(const char* text) {
    Node& overlay = director().overlay();
    if (Node* previous = overlay.childByName(kNoticeName)) previous->removeFromParent();
    Label* notice = Label::create(text, kGameFont, kNoticeFontSize);
    notice->setName(kNoticeName);
    notice->setOutline(colors::kBlack, 2);
    overlay.add(notice, {visibleSize().width / 2, visibleSize().height * kNoticeHeight});
    notice->runAction(act::sequence(act::delay(kNoticeSeconds), act::fadeOut(1), act::removeSelf()));
}
