/*
 * Reads the two striker tables into one shared service and keeps the player's strikers in the
 * settings. Owned strikers are a comma-separated list of ids, and the selected one is a counter.
 * Lookups go through find(), which always returns a row, while changes go through the counters
 * functions.
 */
#include "App/StrikerCatalogue.h"

#include <algorithm>

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/RecordRequest.h"
#include "engine/core/Service.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

std::vector<StrikerRow> readTable(std::string_view file) {
    std::vector<StrikerRow> rows;
    const Array* table = Commons::parseJson(file);
    // The table ends at the first entry that is not an object; rows after it are not read.
    for (int i = 0; const Dictionary* row = json::objectAt(table, i); ++i) {
        rows.push_back({.strikerID = json::intField(row, "strikerID"),
                        .stikerName = json::textField(row, "stikerName"),
                        .strikerImage = json::textField(row, "strikerImage"),
                        .powerValue = json::intField(row, "powerValue"),
                        .timeValue = json::intField(row, "timeValue"),
                        .aimValue = json::intField(row, "aimValue"),
                        .strikerCost = json::intField(row, "strikerCost"),
                        .unlockLevel = json::intField(row, "strikerUnlockatLeve")});
    }
    return rows;
}

// Members are initialised in the order of their declaration, so `fallback` has to stay below
// `standard`, whose first row it copies.
struct StrikerTables {
    const std::vector<StrikerRow> standard = readTable("CoinsStrikers.json");
    const std::vector<StrikerRow> premium = readTable("CashStriker.json");
    /// Without its table the default striker still plays, with no bonuses.
    const StrikerRow fallback = standard.empty() ? StrikerRow{} : standard.front();
};

}  // namespace

const std::vector<StrikerRow>& StrikerCatalogue::standard() {
    return service<StrikerTables>().standard;
}

const std::vector<StrikerRow>& StrikerCatalogue::premium() {
    return service<StrikerTables>().premium;
}

// The standard table is searched first and wins if both hold the id. The tables are const, so the
// returned reference is not invalidated by later calls.
const StrikerRow& StrikerCatalogue::find(int id) {
    for (const std::vector<StrikerRow>* table : {&standard(), &premium()}) {
        const auto row = std::ranges::find(*table, id, &StrikerRow::strikerID);
        if (row != table->end()) return *row;
    }
    return service<StrikerTables>().fallback;
}

std::vector<int> StrikerCatalogue::ownedIds() {
    std::vector<int> ids;
    for (const std::string& piece : split(settings().getString(keys::kUnlockedStrikers), ',')) {
        ids.push_back(parseInt(piece));
    }
    return ids;
}

bool StrikerCatalogue::owns(int id) {
    // Counting above 0, not exactly 1, allows for an id that is listed twice.
    return std::ranges::count(ownedIds(), id) > 0;
}

void StrikerCatalogue::unlock(int id) {
    const std::string owned = settings().getString(keys::kUnlockedStrikers);
    // The id is appended without looking for it first: "3,7" and 9 give "3,7,9", and unlocking 9
    // again would add a second 9.
    counters::setText(keys::kUnlockedStrikers, format("%s,%i", owned.c_str(), id));
}

int StrikerCatalogue::selectedId() {
    return counters::get(keys::kSelectedStriker);
}

void StrikerCatalogue::select(int id) {
    // A named object lives to the end of the function and so spans the counter change below; a
    // temporary would be gone before it.
    const RecordRequest choice("striker_selected", json::object({{"striker", id}}));
    counters::set(keys::kSelectedStriker, id);
}
