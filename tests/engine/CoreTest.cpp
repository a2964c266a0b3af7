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
    shutDownServices();
    EXPECT_EQ(service<Tally>().value, 0);
    shutDownServices();
}

TEST(Dictionary, KeepsInsertionOrderAndChecksTypes) {
    auto* dictionary = make<Dictionary>();
    dictionary->setText("z", "1");
    dictionary->set("a", make<Bool>(true));
    dictionary->setText("z", "2");

    std::vector<std::string> keys;
    for (const auto& [key, value] : *dictionary)
        keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("z", "a"));
    EXPECT_EQ(dictionary->text("z"), "2");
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
    EXPECT_EQ(utf8::truncate(text, 2), "a");
    EXPECT_EQ(utf8::truncate(text, 9), "aé’");

    // A stray continuation, a sequence cut short, an overlong slash and a surrogate.
    for (const char* bad : {"\x80", "\xE2\x80", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_EQ(utf8::decode(bad), U"�");
}
