/*
 * Gathers the expected effects of one request while an object lives, then journals and sends them
 * from its destructor. Nested requests form a stack through innermost, so they must end in reverse
 * order.
 */
#include "App/RecordRequest.h"

#include <utility>

#include "App/JsonConverter.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"

namespace {

RecordRequest* innermost = nullptr;

}  // namespace

RecordRequest::RecordRequest(std::string kind, engine::Dictionary* parameters)
    : objectId(SHUtils::getCurrentUserObjID()), outer(std::exchange(innermost, this)) {
    request.kind = std::move(kind);
    if (parameters) request.parameters = JsonConverter::strFrom(parameters);
    // Numbered at the start, so that key() can be used before the request is journalled.
    if (!objectId.empty()) request.number = RecordJournal(objectId).nextNumber();
}

RecordRequest::~RecordRequest() {
    innermost = outer;
    if (objectId.empty() || objectId != SHUtils::getCurrentUserObjID()) return;
    // Appended before send(), which reads the journal afresh from the settings.
    RecordJournal(objectId).append(std::move(request));
    RecordSync::instance().send();
}

std::string RecordRequest::key() const {
    return objectId.empty() ? std::string() : request.key();
}

RecordRequest* RecordRequest::current() {
    return innermost;
}

void RecordRequest::expect(RecordJournal::Change change) {
    request.effects.push_back(std::move(change));
}
