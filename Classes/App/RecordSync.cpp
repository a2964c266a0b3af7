#include "App/RecordSync.h"

#include <algorithm>

#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/JsonNumber.h"
#include "App/Keys.h"
#include "App/RecordJournal.h"
#include "App/Resources.h"
#include "App/SHUtils.h"
#include "engine/core/Log.h"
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
constexpr int kFirstServerError = 500;

constexpr float kNoticeSeconds = 4;
constexpr float kNoticeFontSize = 30;
constexpr float kNoticeHeight = 0.06f;
constexpr char kNoticeName[] = "progressNotice";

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
    if (unsure) return checkWhatArrived(objectId);
    const int upTo = journal.pending().back().number;
    HttpRequest request = SHUtils::httpPutObject(SHUtils::userUrl(objectId), journal.updateBody(),
                                                 settings().getString(keys::kSessionToken));
    request.once = true;
    http().send(SHUtils::tagged("updateData", std::move(request)), lifetime,
                [this, objectId, upTo](const HttpResponse* response) { onAnswer(response, objectId, upTo); });
}

// An update whose answer was lost may have arrived all the same. Sent again, its increments would count
// twice; the record says which changes it holds, and only the others go.
void RecordSync::checkWhatArrived(const std::string& objectId) {
    HttpRequest request = SHUtils::httpGetObject(
        SHUtils::userUrl(objectId), SHUtils::SESSION_TOKEN + settings().getString(keys::kSessionToken));
    http().send(SHUtils::tagged("CreateDate", std::move(request)), lifetime,
                [this, objectId](const HttpResponse* response) {
                    sending = false;
                    const Dictionary* user =
                        response && response->succeeded() ? SHUtils::parseJsonResponse(response) : nullptr;
                    // Only the numbers of the changes are read: a record whose counters are not sound
                    // still tells them.
                    if (!user || user->text(keys::kObjectId) != objectId) return onFailure(response);
                    unsure = false;
                    RecordJournal(objectId).confirmUpTo(RecordJournal::appliedIn(*user));
                    send();
                });
}

void RecordSync::resume(bool recordJustRead) {
    if (recordJustRead) unsure = false;
    // Only what waited from an earlier launch: a login's own changes, such as a guest's new name, are news
    // to nobody.
    announceArrival =
        announceArrival || (SHUtils::isCurrentUserLogedin() &&
                            RecordJournal(SHUtils::getCurrentUserObjID()).holdsChangesBefore(launchedAt));
    send();
}

void RecordSync::onAnswer(const HttpResponse* response, const std::string& objectId, int upTo) {
    sending = false;
    const Dictionary* answer = response ? SHUtils::parseJsonResponse(response) : nullptr;
    // A success that does not date the change is somebody else's page, such as that of a hotel's network.
    if (!response || !response->succeeded() || !answer->get<String>("updatedAt")) {
        // Only the backend's own refusal says that nothing of the update was made.
        unsure =
            unsure || !response || response->code >= kFirstServerError || !answer->get<JsonNumber>("code");
        return onFailure(response);
    }

    RecordJournal journal(objectId);
    journal.confirmUpTo(upTo);
    retryDelay = 0;
    // The backend answers each counter that it added to with its sum, which holds what other devices added.
    if (objectId == SHUtils::getCurrentUserObjID()) {
        for (const auto& [key, value] : *answer) {
            const auto* number = dynamic_cast<const JsonNumber*>(value.get());
            if (number && counters::isCounter(key) && counters::isSound(number->doubleValue))
                counters::adopt(key, journal.replayOnto(key, number->intValue, upTo));
        }
    }
    if (!journal.empty()) return send();
    toldWaiting = false;
    if (std::exchange(announceArrival, false)) tell(kArrivedText);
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
