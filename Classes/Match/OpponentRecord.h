#pragma once

#include <string>
#include <string_view>

/// The local copy of the opponent's user record. Without one, everything reads as 0 or empty and nothing is
/// written. No change is ever sent anywhere.
namespace opponent {

int number(std::string_view key);
std::string text(std::string_view key);
void setNumber(std::string_view key, int value);
void addToCounter(std::string_view key, int amount);

}  // namespace opponent
