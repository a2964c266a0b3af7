/*
 * Shares one texture per file name and drops unused ones when their pixels take too much memory.
 * load() stamps each entry from a running counter, and trim() uses these stamps to choose what
 * goes first.
 */
#include "engine/platform/TextureCache.h"

#include <algorithm>

#include "engine/core/Service.h"
#include "engine/platform/Files.h"
#include "engine/platform/Image.h"

namespace engine {
namespace {

constexpr float kBudgetBytes = 64 << 20;
constexpr std::size_t kHeaderBytes = 64 << 10;
constexpr Size kBlankSize{64, 64};

Texture* open(std::string_view file) {
    if (const std::optional<std::string> path = files().find(file)) {
        if (const std::optional<Size> size =
                Image::declaredSize(readFile(*path, kHeaderBytes).value_or(""))) {
            return make<Texture>(std::string(file), *path, *size);
        }
    }
    files().reportUnusable(file);
    return make<Texture>(std::string(file), "", kBlankSize);
}

float bytesOf(const Texture& texture) {
    return texture.size().width * texture.size().height * Image::kBytesPerPixel;
}

}  // namespace

Texture* TextureCache::load(std::string_view file) {
    auto entry = entries.find(file);
    if (entry == entries.end()) entry = entries.emplace(file, Entry{open(file)}).first;
    entry->second.lastUse = ++uses;
    return entry->second.texture;
}

void TextureCache::trim() {
    float total = 0;
    std::vector<decltype(entries)::iterator> unused;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        total += bytesOf(*entry->second.texture);
        // A count of 1 is the cache's own reference. A caller that keeps a picture across trim()
        // must therefore hold a reference itself.
        if (entry->second.texture->referenceCount() == 1) unused.push_back(entry);
    }
    std::ranges::sort(unused, {}, [](const auto& entry) { return entry->second.lastUse; });
    for (const auto& entry : unused) {
        // Pictures in use count towards the total but stay, so it may remain above the budget. At
        // 70 MiB with unused pictures of 4, 5 and 6 MiB, oldest first, two go and 61 MiB remain.
        if (total <= kBudgetBytes) break;
        total -= bytesOf(*entry->second.texture);
        // Erasing from a map leaves the other collected iterators valid.
        entries.erase(entry);
    }
}

TextureCache& textures() {
    return service<TextureCache>();
}

}  // namespace engine
