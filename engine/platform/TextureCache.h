#pragma once

#include <map>

#include "engine/platform/Texture.h"

namespace engine {

class TextureCache {
public:
    /// The picture of that name, found through the search paths. Never null: a file that is missing or
    /// corrupt is reported to files() and gives a small blank picture.
    Texture* load(std::string_view file);

    /// Forgets the pictures that nothing uses, longest unused first, while the cache is over its budget.
    void trim();

private:
    struct Entry {
        RefPtr<Texture> texture;
        unsigned lastUse = 0;
    };

    std::map<std::string, Entry, std::less<>> entries;
    unsigned uses = 0;
};

TextureCache& textures();

}  // namespace engine
