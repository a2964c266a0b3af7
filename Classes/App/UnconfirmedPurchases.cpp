/*
 * Keeps the balances sent for one counter of one account, with the amount paid in each, as text in
 * a single settings entry. confirm() drops what the backend is known to hold, and
 * takeMissingFrom() adds up the rest and empties the list.
 */
#include "App/UnconfirmedPurchases.h"

#include <algorithm>

#include "App/Keys.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"

using namespace engine;

UnconfirmedPurchases::UnconfirmedPurchases(std::string_view objectId, std::string_view counterKey)
    : settingsKey(format(keys::kUnconfirmedPurchasesPattern, std::string(objectId).c_str(),
                         std::string(counterKey).c_str())) {}

void UnconfirmedPurchases::confirm(int balance) const {
    const std::vector<Write> writes = load();
    // Searching backwards finds the newest match, and base() points just past it. With 150:50,
    // 140:0 and 240:100, a balance of 140 leaves only 240:100. Without a match base() is the
    // beginning, so no purchase is dropped.
    const auto afterIt = std::ranges::find(writes.rbegin(), writes.rend(), balance, &Write::balance).base();
    const auto isPurchase = [](const Write& write) { return write.paid > 0; };
    // Skipping to the next purchase keeps the rule that the list begins with one.
    save({std::find_if(afterIt, writes.end(), isPurchase), writes.end()});
}

std::int64_t UnconfirmedPurchases::takeMissingFrom(int balance) const {
    const std::vector<Write> writes = load();
    if (writes.empty()) return 0;

    // The balance from before the purchases proves nothing, though it was sent again if the player spent
    // exactly what they had bought.
    if (std::int64_t{balance} + writes.front().paid != writes.front().balance) confirm(balance);

    // Several int amounts may add up to more than an int holds.
    std::int64_t missing = 0;
    // Loaded again because confirm() may have shortened the stored list.
    for (const Write& write : load()) {
        missing += write.paid;
    }
    save({});
    return missing;
}

std::vector<UnconfirmedPurchases::Write> UnconfirmedPurchases::load() const {
    std::vector<Write> writes;
    for (const std::string& entry : split(settings().getString(settingsKey), ' ')) {
        const std::vector<std::string> numbers = split(entry, ':');
        if (numbers.size() == 2) writes.push_back({parseInt(numbers[0]), parseInt(numbers[1])});
    }
    return writes;
}

void UnconfirmedPurchases::save(const std::vector<Write>& writes) const {
    std::string text;
    for (const Write& write : writes) {
        text += format("%i:%i ", write.balance, write.paid);
    }
    settings().setString(settingsKey, std::move(text));
}
