/*
 * Keeps the matches that have been opened and not yet closed as one JSON text in the settings
 * store. No list is held in memory: each function reads the stored one through all(), and those
 * that change it write it back whole through save(). A match is recognised by OpenMatch::key(),
 * and a verdict can be added to it while it is open. callOff() takes a match out of the list and
 * gives its entry fee back.
 */
#include "App/OpenMatches.h"

#include <algorithm>

#include "App/Counters.h"
#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/RecordRequest.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace openmatches {
namespace {

// Renaming this key, or the field names in toJson() and fromJson(), would lose the matches already
// stored.
constexpr char kSettingsKey[] = "openMatches";
/// More are never open at once: each ends within minutes, in one way or another.
constexpr std::size_t kMaxOpen = 16;

// Each byte takes two digits, with a leading zero: 10 becomes "0a". fromHex() relies on the fixed
// length of 32.
std::string hex(const std::array<std::uint8_t, 16>& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += format("%02x", byte);
    }
    return text;
}

std::optional<std::array<std::uint8_t, 16>> fromHex(const std::string& text) {
    std::array<std::uint8_t, 16> bytes{};
    if (text.size() != 2 * bytes.size()) return std::nullopt;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::string pair = text.substr(2 * i, 2);
        // Checked first because std::stoi throws on a pair without digits and accepts signs and
        // spaces, as in "+1". Capitals are refused too; hex() writes none.
        if (pair.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16));
    }
    return bytes;
}

Dictionary* toJson(const OpenMatch& match) {
    Dictionary* entry = json::object({{"objectId", match.objectId},
                                      {"server", match.server},
                                      {"room", match.room},
                                      {"seat", match.playerNr},
                                      {"seatKey", hex(match.seatKey)},
                                      {"match", match.match},
                                      {"paid", match.paidFee},
                                      {"entered", match.entered},
                                      {"fee", match.entryFee},
                                      {"win", match.winningPoints},
                                      {"loss", match.losingPoints},
                                      {"since", static_cast<int>(match.openedAt)}});
    if (match.verdict) refereeverdict::putInto(*entry, *match.verdict);
    return entry;
}

// An entry that is not an object arrives as null, reads as empty texts and zeros, and is turned
// away by the check at the end.
std::optional<OpenMatch> fromJson(const Dictionary* entry) {
    const auto seatKey = fromHex(json::textField(entry, "seatKey"));
    OpenMatch match{.objectId = json::textField(entry, "objectId"),
                    .server = json::textField(entry, "server"),
                    .room = json::textField(entry, "room"),
                    .playerNr = json::intField(entry, "seat"),
                    .match = json::intField(entry, "match"),
                    .paidFee = std::max(json::intField(entry, "paid"), 0),
                    .entered = json::textField(entry, "entered"),
                    .entryFee = std::max(json::intField(entry, "fee"), 0),
                    .winningPoints = json::intField(entry, "win"),
                    .losingPoints = json::intField(entry, "loss"),
                    .openedAt = json::intField(entry, "since"),
                    .verdict = refereeverdict::readFrom(entry)};
    // One bad entry is dropped alone and the others are still read. The next save() then removes
    // it from the store as well.
    if (!seatKey || match.room.empty() || match.server.empty()) return std::nullopt;
    match.seatKey = *seatKey;
    return match;
}

void save(const std::vector<OpenMatch>& matches) {
    auto* entries = make<Array>();
    for (const OpenMatch& match : matches) {
        entries->add(toJson(match));
    }
    // The array is wrapped in an object because JsonConverter reads nothing else at the top level.
    settings().setString(kSettingsKey, JsonConverter::strFrom(json::object({{"matches", entries}})));
}

}  // namespace

// Server "s", room "r", seat 1 and match 2 give "s/r/1/2". The match number tells apart several
// matches played in one room.
std::string OpenMatch::key() const {
    return format("%s/%s/%i/%i", server.c_str(), room.c_str(), playerNr, match);
}

// An empty or unreadable setting gives an empty dictionary, hence no matches.
std::vector<OpenMatch> all() {
    std::vector<OpenMatch> matches;
    const Dictionary* stored = JsonConverter::dictionaryFrom(settings().getString(kSettingsKey));
    if (const Array* entries = json::arrayField(stored, "matches")) {
        for (std::size_t i = 0; i < entries->size(); ++i) {
            if (auto match = fromJson(entries->get<Dictionary>(i))) matches.push_back(std::move(*match));
        }
    }
    return matches;
}

void open(const OpenMatch& match) {
    std::vector<OpenMatch> matches = all();
    // Opening a match again replaces its entry, so a key is never in the list twice, and moves it
    // to the end.
    std::erase_if(matches, [&](const OpenMatch& other) { return other.key() == match.key(); });
    // Matches are added at the end, so the first is the one opened longest ago.
    if (matches.size() >= kMaxOpen) matches.erase(matches.begin());
    matches.push_back(match);
    save(matches);
}

bool close(const std::string& key) {
    std::vector<OpenMatch> matches = all();
    // True is returned only to the call that removed the match. callOff() depends on this, and
    // nothing is written when there was no match.
    if (std::erase_if(matches, [&](const OpenMatch& match) { return match.key() == key; }) == 0) return false;
    save(matches);
    return true;
}

std::optional<OpenMatch> find(const std::string& key) {
    for (OpenMatch& match : all()) {
        // The loop runs over a fresh copy of the list, so moving an element out leaves the stored
        // match as it is.
        if (match.key() == key) return std::move(match);
    }
    return std::nullopt;
}

void keepVerdict(const std::string& key, const RefereeVerdict& verdict) {
    std::vector<OpenMatch> matches = all();
    const auto match = std::ranges::find(matches, key, &OpenMatch::key);
    // A match that has been closed is not brought back by a late verdict.
    if (match == matches.end()) return;
    // Changed in place, which keeps the order that open() goes by when the list is full.
    match->verdict = verdict;
    save(matches);
}

// Works once for each opened match: a second call finds nothing and returns before any counter
// changes. For a paid fee of 50, the first adds 50 coins and takes one game off the count.
std::optional<std::string> callOff(const std::string& key) {
    const std::optional<OpenMatch> match = find(key);
    // The match was copied by find() before close() removes it, because its fee and verdict are
    // needed below.
    if (!match || !close(key)) return std::nullopt;
    Dictionary* fields = json::object({{"entered", match->entered}});
    if (match->verdict) refereeverdict::putInto(*fields, *match->verdict);
    // A named object lives until the function returns, so it spans both counter changes; an
    // unnamed one would be gone before them.
    const RecordRequest callingOff("match_called_off", fields);
    counters::add(keys::kCoins, match->paidFee);
    counters::add(keys::kGames, -1);
    // A match without a paid fee added 0 coins above, so its message does not mention any.
    return match->paidFee > 0
               ? format("The match was called off. Your entry fee of %i coins is back.", match->paidFee)
               : std::string("The match was called off.");
}

}  // namespace openmatches
