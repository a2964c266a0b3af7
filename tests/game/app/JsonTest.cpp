/*
 * Checks that JSON text becomes engine objects and comes back unchanged, and that the field
 * readers cope with whatever a record contains. JsonConverter parses and writes; the json
 * functions then read fields from the resulting Dictionary, giving a neutral value where the field
 * is absent or of another kind, so callers need no checks of their own.
 */
#include <gtest/gtest.h>

#include <climits>

#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/JsonNull.h"
#include "tests/driver/GameTest.h"

using namespace engine;

namespace {

using JsonTest = GameTest;

TEST_F(JsonTest, ReadsAndWritesEveryKindOfValue) {
    // Laid out with the writer's own tabs and line breaks, because the output is compared with it
    // character by character.
    const char* text =
        "{\n\t\"n\":\t200,\n\t\"rows\":\t[{\n\t\t\t\"a\":\tnull\n\t\t}, true, \"é\\\"\", 0.5]\n}";
    Dictionary* record = JsonConverter::dictionaryFrom(text);
    const Array* rows = json::arrayField(record, "rows");

    EXPECT_TRUE(json::objectAt(rows, 0)->get<JsonNull>("a"));
    EXPECT_TRUE(rows->get<Bool>(1)->value);
    EXPECT_EQ(rows->get<String>(2)->text, "é\"");

    // A scene cannot be written as JSON. The writer has to leave the entry out, so the text stays
    // equal to the input.
    record->set("no JSON form", make<Scene>());
    EXPECT_EQ(JsonConverter::strFrom(record), text);
    EXPECT_EQ(JsonConverter::strFrom(nullptr), "{\n}");
}

TEST_F(JsonTest, WhatIsNoObjectGivesAnEmptyDictionary) {
    for (const std::string& text :
         {std::string(), std::string("[1]"), std::string("7"), std::string("{\"a\": 1"),
          std::string("<html>"), "{\"a\":" + std::string(100'000, '[')}) {
        EXPECT_TRUE(JsonConverter::dictionaryFrom(text)->empty()) << text.substr(0, 20);
    }
}

TEST_F(JsonTest, AFieldOfAnyKindReadsAsANumber) {
    const struct {
        std::string value;
        int whole;
        double exact;
    } cases[] = {
        {"3.9", 3, 3.9},
        {"-3.9", -3, -3.9},
        {"5e9", INT_MAX, 5e9},
        {"-5e9", INT_MIN, -5e9},
        {"1e999", INT_MAX, INT_MAX},
        {"\"42\"", 42, 42},
        {"\"99999999999\"", INT_MAX, INT_MAX},
        {"\"many\"", 0, 0},
        {"null", 0, 0},
        {"[1]", 0, 0},
        {"1, \"n\": 2", 2, 2},
    };
    for (const auto& [value, whole, exact] : cases) {
        const Dictionary* record = JsonConverter::dictionaryFrom("{\"n\": " + value + "}");
        EXPECT_EQ(json::intField(record, "n"), whole) << value;
        EXPECT_EQ(json::doubleField(record, "n"), exact) << value;
    }
}

TEST_F(JsonTest, AMissingOrMistypedFieldReadsAsNothing) {
    const Dictionary* mistyped = JsonConverter::dictionaryFrom(R"({"field": false})");
    // A field of the wrong kind, a missing field and a null record have to read alike. The calls
    // can be nested, as objectAt accepts what arrayField gives for a missing array.
    const Dictionary* const records[] = {mistyped, make<Dictionary>(), nullptr};
    for (const Dictionary* record : records) {
        EXPECT_EQ(json::intField(record, "field"), 0);
        EXPECT_EQ(json::textField(record, "field"), "");
        EXPECT_EQ(json::objectField(record, "field"), nullptr);
        EXPECT_EQ(json::objectAt(json::arrayField(record, "field"), 0), nullptr);
    }
}

}  // namespace
