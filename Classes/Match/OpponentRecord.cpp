/*
 * Reads and changes fields of the opponent's record in GameData, which is looked up anew at each
 * call, so a replaced record is picked up at once.
 */
#include "Match/OpponentRecord.h"

#include <algorithm>
#include <climits>

#include "App/GameData.h"
#include "App/JsonFields.h"
#include "App/JsonNumber.h"

namespace opponent {
namespace {

engine::Dictionary* record() {
    return GameData::getinstance()->opponentData;
}

}  // namespace

int number(std::string_view key) {
    return json::intField(record(), key);
}

std::string text(std::string_view key) {
    return json::textField(record(), key);
}

void setNumber(std::string_view key, int value) {
    if (record()) record()->set(key, JsonNumber::create(value));
}

void addToCounter(std::string_view key, int amount) {
    // The sum is made in 64 bits so that it cannot overflow before the clamp; 3 and -5 give 0.
    setNumber(key,
              static_cast<int>(std::clamp<std::int64_t>(std::int64_t{number(key)} + amount, 0, INT_MAX)));
}

}  // namespace opponent
