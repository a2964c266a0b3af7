/*
 * Turns an introduction into a relay table and back, one character code per key, so "aB3" travels
 * as length 3 under key 1 and 97, 66, 51 under keys 2 to 4. Reading checks all it needs, while
 * writing checks nothing.
 */
#include "Online/Waiting/Introduction.h"

namespace {

constexpr int kReadyKey = 0;
constexpr int kLengthKey = 1;
constexpr int kFirstCharacterKey = 2;
constexpr int kMaxIdLength = 64;

bool isIdCharacter(int code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

}  // namespace

std::optional<Introduction> Introduction::fromTable(const relay::Table& table) {
    const int length = table.get<int>(kLengthKey).value_or(0);
    if (length < 1 || length > kMaxIdLength) return std::nullopt;
    Introduction introduction{.ready = table.get<bool>(kReadyKey).value_or(false)};
    for (int i = 0; i < length; ++i) {
        const int code = table.get<int>(kFirstCharacterKey + i).value_or(0);
        // Checked as an int before the cast, since 321 could otherwise narrow to 65 and pass as
        // 'A'.
        if (!isIdCharacter(code)) return std::nullopt;
        introduction.objectId += static_cast<char>(code);
    }
    return introduction;
}

relay::Table Introduction::toTable() const {
    relay::Table table;
    // A missing key reads back as false.
    if (ready) table.put(kReadyKey, true);
    table.put(kLengthKey, static_cast<int>(objectId.size()));
    int key = kFirstCharacterKey;
    for (const char character : objectId) {
        table.put(key++, static_cast<int>(character));
    }
    return table;
}
