#include "App/RecordJournal.h"

#include <algorithm>
#include <optional>
#include <random>

#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/JsonNumber.h"
#include "App/Keys.h"
#include "engine/core/Strings.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

constexpr char kChangesField[] = "changes";
/// 2024-01-01, in seconds since 1970: a number of seconds since then fits an int for decades.
constexpr std::time_t kNumberingEpoch = 1704067200;
constexpr char kOpNames[][5] = {"add", "set", "text"};

Dictionary* toJson(const RecordJournal::Change& change) {
    auto* entry = json::object({{"n", change.number}, {"k", change.key}});
    const char* op = kOpNames[static_cast<int>(change.op)];
    if (change.op == RecordJournal::Op::Text) {
        entry->setText(op, change.text);
    } else {
        entry->set(op, make<JsonNumber>(static_cast<double>(change.amount)));
    }
    return entry;
}

std::optional<RecordJournal::Change> fromJson(const Dictionary* entry) {
    RecordJournal::Change change{.number = json::intField(entry, "n"), .key = json::textField(entry, "k")};
    for (int op = 0; op < 3; ++op) {
        if (!entry || !entry->get(kOpNames[op])) continue;
        change.op = static_cast<RecordJournal::Op>(op);
        change.amount = static_cast<std::int64_t>(json::doubleField(entry, kOpNames[op]));
        change.text = json::textField(entry, kOpNames[op]);
        if (change.number > 0 && !change.key.empty()) return change;
    }
    return std::nullopt;
}

std::int64_t applied(const RecordJournal::Change& change, std::int64_t value) {
    return change.op == RecordJournal::Op::Add ? value + change.amount : change.amount;
}

}  // namespace

RecordJournal::RecordJournal(std::string_view objectId)
    : settingsKey(format(keys::kPendingChangesPattern, std::string(objectId).c_str())),
      numberKey(format(keys::kLastChangePattern, std::string(objectId).c_str())) {
    const Dictionary* stored = JsonConverter::dictionaryFrom(settings().getString(settingsKey));
    if (const Array* entries = json::arrayField(stored, kChangesField)) {
        for (std::size_t index = 0; index < entries->size(); ++index) {
            if (auto change = fromJson(entries->get<Dictionary>(index)))
                changes.push_back(std::move(*change));
        }
    }
}

// The numbers keep ahead of the clock's seconds too. A store that has fallen back to an older copy of itself
// would otherwise hand out again numbers that the backend has taken, and their changes would pass for
// arrived.
void RecordJournal::append(Change change) {
    change.number = std::max(std::max(settings().getInt(numberKey), 0) + 1, numberNow());
    settings().setInt(numberKey, change.number);
    changes.push_back(std::move(change));
    save();
}

void RecordJournal::confirmUpTo(int number) {
    std::erase_if(changes, [number](const Change& change) { return change.number <= number; });
    // A copy of the store from before would otherwise hand out numbers that the backend has seen.
    settings().setInt(numberKey, std::max(settings().getInt(numberKey), number));
    save();
}

int RecordJournal::numberNow() {
    return static_cast<int>(wallClock().now() - kNumberingEpoch);
}

bool RecordJournal::holdsChangesBefore(int number) const {
    return std::ranges::any_of(changes, [number](const Change& change) { return change.number < number; });
}

int RecordJournal::appliedIn(const Dictionary& user) {
    return std::max(json::intField(json::objectField(&user, kAppliedField), profileId()), 0);
}

std::map<std::string, std::int64_t> RecordJournal::applyOnTop(const Dictionary& user,
                                                              std::map<std::string, std::int64_t> values) {
    confirmUpTo(appliedIn(user));
    for (const Change& change : changes) {
        if (change.op != Op::Text) values[change.key] = applied(change, values[change.key]);
    }
    return values;
}

std::string RecordJournal::updateBody() const {
    // Later changes of a counter fold into earlier ones: an addition onto a value set is a value set.
    std::vector<Change> folded;
    for (const Change& change : changes) {
        const auto same = std::ranges::find(folded, change.key, &Change::key);
        if (same == folded.end() || change.op != Op::Add) {
            if (same != folded.end()) folded.erase(same);
            folded.push_back(change);
        } else {
            same->amount += change.amount;
        }
    }
    auto* body = make<Dictionary>();
    for (const Change& change : folded) {
        if (change.op == Op::Text) {
            body->setText(change.key, change.text);
        } else if (change.op == Op::Set) {
            body->set(change.key, make<JsonNumber>(static_cast<double>(change.amount)));
        } else if (change.amount != 0) {
            auto* increment = json::object({{"__op", "Increment"}});
            increment->set("amount", make<JsonNumber>(static_cast<double>(change.amount)));
            body->set(change.key, increment);
        }
    }
    if (!changes.empty())
        body->set(format("%s.%s", kAppliedField, profileId().c_str()),
                  JsonNumber::create(changes.back().number));
    return JsonConverter::strFrom(body);
}

std::int64_t RecordJournal::replayOnto(std::string_view key, std::int64_t value, int after) const {
    for (const Change& change : changes) {
        if (change.number > after && change.key == key && change.op != Op::Text)
            value = applied(change, value);
    }
    return value;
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
    if (changes.empty()) return settings().setString(settingsKey, "");
    auto* entries = make<Array>();
    for (const Change& change : changes) {
        entries->add(toJson(change));
    }
    settings().setString(settingsKey, JsonConverter::strFrom(json::object({{kChangesField, entries}})));
}
