#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The one place where the player's record changes: each change goes to the settings store and, while
/// somebody is signed in, to the backend. The keys are those of App/Keys.h. A counter stays between 0 and the
/// largest int.
namespace counters {

int get(std::string_view key);
/// These answer the new value.
int set(std::string_view key, std::int64_t value);
int add(std::string_view key, std::int64_t amount);
/// As add(), for what real money has bought: it is remembered until the backend has it.
void addPaid(std::string_view key, std::int64_t amount);

/// After a login has overwritten the counter, adds what this account paid for and the backend never got.
void restorePaid(std::string_view key);

/// Takes the price off. False, and no change, when the counter does not cover it.
bool spend(std::string_view key, int price);

/// For the texts of the record, such as the owned strikers and the push key.
void setText(std::string_view key, const std::string& text);

}  // namespace counters
