#include "App/RecordJournal.h"

#include <algorithm>
#include <optional>
#include <random>
#include <span>

#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/JsonNumber.h"
#include "App/Keys.h"
#include "engine/core/Strings.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

/// An earlier version kept the changes themselves under "changes"; the backend takes only requests now.
constexpr char kRequestsField[] = "requests";
/// 2024-01-01, in seconds since 1970: a number of seconds since then fits an int for decades.
constexpr std::time_t kNumberingEpoch = 1704067200;
constexpr char kOpNames[][5] = {"add", "set", "text"};
/// Well under what the backend takes in one call; a journal kept through a long outage goes in several.
constexpr std::size_t kRequestsPerCall = 64;
// Well below what the backend takes in one call, which a few logs of matches against the computer could pass.
constexpr std::size_t kParameterBytesPerCall = 32 * 1024;

Dictionary* toJson(const RecordJournal::Change& change) {
    auto* entry = json::object({{"k", change.key}});
    const char* op = kOpNames[static_cast<int>(change.op)];
    if (change.op == RecordJournal::Op::Text) {
        entry->setText(op, change.text);
    } else {
        entry->set(op, make<JsonNumber>(static_cast<double>(change.amount)));
    }
    return entry;
}

std::optional<RecordJournal::Change> changeFromJson(const Dictionary* entry) {
    RecordJournal::Change change{.key = json::textField(entry, "k")};
    for (int op = 0; op < 3; ++op) {
        if (!entry || !entry->get(kOpNames[op])) continue;
        change.op = static_cast<RecordJournal::Op>(op);
        change.amount = static_cast<std::int64_t>(json::doubleField(entry, kOpNames[op]));
        change.text = json::textField(entry, kOpNames[op]);
        if (!change.key.empty()) return change;
    }
    return std::nullopt;
}

Dictionary* toJson(const RecordJournal::Request& request) {
    auto* effects = make<Array>();
    for (const RecordJournal::Change& change : request.effects) {
        effects->add(toJson(change));
    }
    return json::object(
        {{"n", request.number}, {"kind", request.kind}, {"p", request.parameters}, {"e", effects}});
}

std::optional<RecordJournal::Request> requestFromJson(const Dictionary* entry) {
    RecordJournal::Request request{.number = json::intField(entry, "n"),
                                   .kind = json::textField(entry, "kind"),
                                   .parameters = json::textField(entry, "p")};
    if (request.number <= 0 || request.kind.empty()) return std::nullopt;
    if (const Array* effects = json::arrayField(entry, "e")) {
        for (std::size_t index = 0; index < effects->size(); ++index) {
            if (auto change = changeFromJson(effects->get<Dictionary>(index)))
                request.effects.push_back(std::move(*change));
        }
    }
    return request;
}

std::int64_t applied(const RecordJournal::Change& change, std::int64_t value) {
    return change.op == RecordJournal::Op::Add ? value + change.amount : change.amount;
}

}  // namespace

std::string RecordJournal::Request::key() const {
    return format("%s-%i", profileId().c_str(), number);
}

RecordJournal::RecordJournal(std::string_view objectId)
    : settingsKey(format(keys::kPendingChangesPattern, std::string(objectId).c_str())),
      numberKey(format(keys::kLastChangePattern, std::string(objectId).c_str())) {
    const Dictionary* stored = JsonConverter::dictionaryFrom(settings().getString(settingsKey));
    if (const Array* entries = json::arrayField(stored, kRequestsField)) {
        for (std::size_t index = 0; index < entries->size(); ++index) {
            if (auto request = requestFromJson(entries->get<Dictionary>(index)))
                requests.push_back(std::move(*request));
        }
    }
}

// The numbers keep ahead of the clock's seconds too. A store that has fallen back to an older copy of itself
// would otherwise hand out again numbers that the backend has taken, and their requests would pass for
// applied.
int RecordJournal::nextNumber() {
    // The profile's name is part of the request's key: it must be saved with the first request, or a launch
    // after a kill would send that request again under another name, and the backend would make it twice.
    profileId();
    const int number = std::max(std::max(settings().getInt(numberKey), 0) + 1, numberNow());
    settings().setInt(numberKey, number);
    return number;
}

void RecordJournal::append(Request request) {
    requests.push_back(std::move(request));
    save();
}

void RecordJournal::confirmUpTo(int number) {
    std::erase_if(requests, [number](const Request& request) { return request.number <= number; });
    settings().setInt(numberKey, std::max(settings().getInt(numberKey), number));
    save();
}

int RecordJournal::numberNow() {
    return static_cast<int>(wallClock().now() - kNumberingEpoch);
}

bool RecordJournal::holdsRequestsBefore(int number) const {
    return std::ranges::any_of(requests,
                               [number](const Request& request) { return request.number < number; });
}

// At least one, whatever its size.
std::size_t RecordJournal::requestsInCall() const {
    std::size_t count = 0;
    for (std::size_t bytes = 0; count < std::min(requests.size(), kRequestsPerCall); ++count) {
        bytes += requests[count].parameters.size();
        if (count > 0 && bytes > kParameterBytesPerCall) break;
    }
    return count;
}

std::string RecordJournal::callBody() const {
    auto* list = make<Array>();
    for (const Request& request : std::span(requests).first(requestsInCall())) {
        Dictionary* entry = JsonConverter::dictionaryFrom(request.parameters);
        entry->setText("key", request.key());
        entry->setText("kind", request.kind);
        list->add(entry);
    }
    return JsonConverter::strFrom(json::object({{kRequestsField, list}}));
}

int RecordJournal::lastInCall() const {
    return requests.empty() ? 0 : requests[requestsInCall() - 1].number;
}

std::int64_t RecordJournal::replayOnto(std::string_view key, std::int64_t value, int after) const {
    for (const Request& request : requests) {
        if (request.number <= after) continue;
        for (const Change& change : request.effects) {
            if (change.key == key && change.op != Op::Text) value = applied(change, value);
        }
    }
    return value;
}

const std::string* RecordJournal::pendingText(std::string_view key, int after) const {
    const std::string* text = nullptr;
    for (const Request& request : requests) {
        if (request.number <= after) continue;
        for (const Change& change : request.effects) {
            if (change.key == key && change.op == Op::Text) text = &change.text;
        }
    }
    return text;
}

std::string RecordJournal::profileId() {
    std::string id = settings().getString(keys::kProfileId);
    if (!id.empty()) return id;
    // Not the engine's dice: two machines whose dice were seeded alike must still differ.
    std::random_device source;
    id = format("%08x%08x", source(), source());
    settings().setString(keys::kProfileId, id);
    return id;
}

void RecordJournal::save() const {
    if (requests.empty()) return settings().setString(settingsKey, "");
    auto* entries = make<Array>();
    for (const Request& request : requests) {
        entries->add(toJson(request));
    }
    settings().setString(settingsKey, JsonConverter::strFrom(json::object({{kRequestsField, entries}})));
}
