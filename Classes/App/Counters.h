#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Containers.h"

/// The one place where the player's record changes. Each change is in the settings store before the screen
/// can show it, and while somebody is signed in it also waits in that account's journal until the backend
/// has confirmed it (App/RecordJournal.h). The keys are those of App/Keys.h. A counter stays between 0 and
/// the largest int.
namespace counters {

/// The record's numbers, in the order in which a record is stored.
inline constexpr const char* kKeys[] = {
    "num_of_coins",    "num_of_total_winning", "num_of_month_winning", "num_of_winstreak", "selected_striker",
    "num_of_currency", "num_of_spinner",       "num_of_powder",        "num_of_bullsEye",  "num_of_games",
    "num_of_wins",     "num_of_loos",          "num_of_poted",         "currentXP"};

int get(std::string_view key);
/// These answer the new value.
int set(std::string_view key, std::int64_t value);
int add(std::string_view key, std::int64_t amount);

/// Takes the price off. False, and no change, when the counter does not cover it.
bool spend(std::string_view key, int price);

/// For the texts of the record, such as the owned strikers and the push key.
void setText(std::string_view key, const std::string& text);

// --- For the backend's answers ---

bool isCounter(std::string_view key);
/// A whole number that a counter can hold.
bool isSound(double value);
/// A record read from the backend: its counters, with the changes that it does not hold yet on top.
void restore(const engine::Dictionary& user);
/// The backend's value, with what is still pending on top. Nothing is sent.
void adopt(std::string_view key, std::int64_t value);

}  // namespace counters
