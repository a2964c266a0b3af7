#pragma once

#include <string>
#include <string_view>

#include "engine/core/Service.h"

/// The one lookup for visible texts. The game is in English only, so a key is its own text.
class LanguageManager {
public:
    static LanguageManager* getInstance() { return &engine::service<LanguageManager>(); }

    static std::string getString(std::string_view key) { return std::string(key); }
};
