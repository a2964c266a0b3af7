#include "Popups/Profile/PlayerName.h"

#include <algorithm>

#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LanguageManager.h"
#include "engine/core/Strings.h"

std::string displayName(const engine::Dictionary* user) {
    // More than any row has room for: a label cuts it further to the width it has.
    constexpr std::size_t kMaxNameLetters = 32;
    const std::string name = singleLine(json::textField(user, keys::kNickName), kMaxNameLetters);
    return name.empty() ? LanguageManager::getString("Player") : name;
}

std::string singleLine(const std::string& text, std::size_t maxLetters) {
    std::string line(engine::utf8::firstGraphemes(text, maxLetters));
    std::ranges::replace_if(
        line, [](unsigned char c) { return c < ' '; }, ' ');
    return line.size() < text.size() ? line + "..." : line;
}
