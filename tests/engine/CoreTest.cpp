/*
 * Tests the engine's core: reference counting with its autorelease pool, the service registry, the
 * ordered dictionary, and the parsing and cutting of text. The pool and the services outlive a
 * single test, so the tests that use them drain or shut them down before they end. The text tests
 * compare against tables of inputs, and the last one derives the expected result for each possible
 * cut from the table itself.
 */
#include <gmock/gmock.h>

#include <climits>

#include "engine/core/Containers.h"
#include "engine/core/Service.h"
#include "engine/core/Strings.h"

using namespace engine;
using testing::ElementsAre;

TEST(Ref, LivesUntilThePoolIsDrainedUnlessItIsHeld) {
    struct Counted : Ref {
        explicit Counted(int& alive) : alive(++alive) {}
        ~Counted() override { --alive; }
        int& alive;
    };
    int alive = 0;
    // Nothing holds this one, so the drain ends it; the one in `holder` survives until the array
    // goes.
    make<Counted>(alive);
    RefPtr<Array> holder = make<Array>();
    holder->add(make<Counted>(alive));
    EXPECT_EQ(alive, 2);

    drainAutoreleasePool();
    EXPECT_EQ(alive, 1);
    holder = nullptr;
    EXPECT_EQ(alive, 0);
}

TEST(Service, StartsAfreshAfterAShutdown) {
    struct Tally {
        int value = 0;
    };
    service<Tally>().value = 7;
    EXPECT_EQ(service<Tally>().value, 7);
    // The registry must build a new Tally on the next call; a surviving one would still hold 7.
    shutDownServices();
    EXPECT_EQ(service<Tally>().value, 0);
    shutDownServices();
}

TEST(Dictionary, KeepsInsertionOrderAndChecksTypes) {
    auto* dictionary = make<Dictionary>();
    dictionary->setText("z", "1");
    dictionary->set("a", make<Bool>(true));
    // Setting an existing key replaces its value but leaves its place, so "z" stays ahead of "a".
    dictionary->setText("z", "2");

    std::vector<std::string> keys;
    for (const auto& [key, value] : *dictionary)
        keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("z", "a"));
    EXPECT_EQ(dictionary->text("z"), "2");
    // "a" holds a Bool, so asking for it as text gives an empty string and asking for it as an
    // Array gives null.
    EXPECT_EQ(dictionary->text("a"), "");
    EXPECT_EQ(dictionary->get<Array>("a"), nullptr);
    drainAutoreleasePool();
}

TEST(Strings, ParseIntSaturates) {
    const std::pair<const char*, int> cases[] = {{"", 0},
                                                 {"x1", 0},
                                                 {"-12 coins", -12},
                                                 {"2147483648", INT_MAX},
                                                 {"-99999999999999999999999", INT_MIN}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseInt(text), value) << text;
}

TEST(Strings, Utf8SurvivesCuttingAndBadBytes) {
    const std::string text = "aé’\U0001F600";
    EXPECT_EQ(utf8::decode(text), U"aé’\U0001F600");
    EXPECT_EQ(utf8::encode(utf8::decode(text)), text);
    // The characters take 1, 2, 3 and 4 bytes. Two bytes would split the é, so only "a" fits; nine
    // would split the emoji, so the cut falls after byte 6.
    EXPECT_EQ(utf8::truncate(text, 2), "a");
    EXPECT_EQ(utf8::truncate(text, 9), "aé’");

    // A stray continuation, a sequence cut short, an overlong slash and a surrogate.
    for (const char* bad : {"\x80", "\xE2\x80", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_EQ(utf8::decode(bad), U"�");
}

TEST(Strings, ACutEndsBetweenWholeLetters) {
    // Each text, and its clusters as a reader sees them.
    const std::vector<std::vector<std::string>> texts = {
        {"न", "म", "स्ते"},             // a conjunct with its vowel sign
        {"प्रि", "यं", "का"},           // a conjunct and a vowel sign before it
        {"கா", "ர்", "த்", "தி", "க்"},  // Tamil, whose pulli makes no conjuncts
        {"क्‍ष"},             // a half form asked for with a joiner
        {"কৌ", "শি", "ক"},            // a two-part vowel sign
        {"e\u0301", "ü", "ñ"},        // combining marks
        {"a", "👨‍👩‍👧", "👍🏽", "🇮🇳",
         "❤️"},  // a family, a skin tone, a flag and a presentation selector
    };
    for (const auto& clusters : texts) {
        std::string text;
        std::vector<std::size_t> ends;
        ends.reserve(clusters.size());
        for (const std::string& cluster : clusters)
            ends.push_back((text += cluster).size());
        std::vector<std::string> found;
        const std::u32string characters = utf8::decode(text);
        for (const std::u32string_view cluster : utf8::graphemes(characters))
            found.push_back(utf8::encode(cluster));
        EXPECT_EQ(found, clusters) << text;

        for (std::size_t bytes = 0; bytes <= text.size(); ++bytes) {
            const std::size_t cut = utf8::truncate(text, bytes).size();
            // The expected cut is the last cluster end within the limit: for the first text, 17
            // bytes leave room for two ends, so the cut is at 6.
            const auto fitting = std::ranges::count_if(ends, [&](std::size_t end) { return end <= bytes; });
            EXPECT_EQ(cut, fitting == 0 ? 0 : ends[fitting - 1]) << text << " cut at " << bytes;
        }
    }
}
