#include "Popups/Profile/PlayerName.h"

#include <algorithm>

#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LanguageManager.h"
#include "engine/core/Strings.h"

std::string displayName(const engine::Dictionary* user) {
    constexpr std::size_t kMaxNameBytes = 32;
    const std::string name = singleLine(json::textField(user, keys::kNickName), kMaxNameBytes);
    return name.empty() ? LanguageManager::getString("Player") : name;
}

std::string singleLine(const std::string& text, std::size_t maxBytes) {
    std::string line(engine::utf8::truncate(text, maxBytes));
    std::ranges::replace_if(
        line, [](unsigned char c) { return c < ' '; }, ' ');
    return line.size() < text.size() ? line + "..." : line;
}
