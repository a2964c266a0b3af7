/*
 * Drives text fields and layout files through the simulated screen, keyboard and taps of
 * StageTest. The field tests type, move the caret and compare both the stored text and what is
 * drawn, since a long or masked text is drawn differently from what it holds. The layout tests
 * load a form and then a series of malformed files, each of which must give null and be listed as
 * unusable.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/Strings.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"
#include "tests/engine/StageTest.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class TextFieldTest : public StageTest {
protected:
    TextFieldTest() {
        field = scene().add(make<TextField>(Size{400, 80}, kTestFont, 40), {500, 500});
        field->setPlaceholder("Name");
    }

    void press(std::initializer_list<Key> keys) {
        for (const Key key : keys) {
            driver.press(key);
        }
    }

    TextField* field;
};

TEST_F(TextFieldTest, ItEditsWholeCharactersAtTheCaret) {
    // Without a tap first the field has no keyboard focus, so this text goes nowhere and the
    // placeholder stays.
    driver.type("ignored");
    EXPECT_THAT(driver.texts(), ElementsAre("Name"));

    driver.tap(field);
    driver.type("Zoë\r\n ü");
    EXPECT_THAT(driver.texts(), ElementsAre("Zoë ü"));
    // Removes the ü, steps left over the space, removes the ë, then removes the Z from the front.
    // Backspace and Left at the start do nothing, which leaves "o " with the caret before it.
    press({Key::Backspace, Key::Left, Key::Backspace, Key::Home, Key::Backspace, Key::Left, Key::Delete});
    driver.type("J");
    // Right and Delete at the end have no effect either, so the é lands after "Jo ".
    press({Key::End, Key::Right, Key::Delete});
    driver.type("é");
    EXPECT_EQ(field->text(), "Jo é");

    // A tap at the left edge puts the caret before the first letter.
    driver.tap({302, 500});
    driver.type(">");
    EXPECT_EQ(field->text(), ">Jo é");
}

TEST_F(TextFieldTest, TheCaretStepsOverWholeLettersAndEmoji) {
    driver.tap(field);
    driver.type("स्ते👨‍👩‍👧e\u0301");
    press({Key::Backspace});
    EXPECT_EQ(field->text(), "स्ते👨‍👩‍👧");
    // Left passes the whole family emoji in one step, so Backspace removes the syllable before it.
    press({Key::Left, Key::Backspace});
    EXPECT_EQ(field->text(), "👨‍👩‍👧");
    press({Key::Delete});
    EXPECT_EQ(field->text(), "");

    // What a field too narrow for the whole text shows starts at a whole letter too.
    for (int i = 0; i < 12; ++i) {
        driver.type("क्षत्रिय");
        ASSERT_THAT(driver.texts(),
                    ElementsAre(testing::AnyOf(testing::StartsWith("क्ष"), testing::StartsWith("त्रि"),
                                               testing::StartsWith("य"))));
    }
    // Proves that the field did hide part of the text; otherwise the loop would not have tested
    // where the visible part starts.
    EXPECT_LT(utf8::decode(driver.texts().front()).size(), utf8::decode(field->text()).size());
}

TEST_F(TextFieldTest, ALongTextStaysInTheBoxAtFullSize) {
    driver.tap(field);
    driver.type("start" + std::string(100, '-') + "end");
    EXPECT_THAT(driver.texts(), ElementsAre(testing::MatchesRegex("-+end")));
    EXPECT_LE(fonts().measure(driver.texts().front(), {.font = kTestFont, .size = 40}).width, 400);
    driver.press(Key::Home);
    EXPECT_THAT(driver.texts(), ElementsAre(testing::MatchesRegex("start-+")));

    driver.type(std::string(100000, 'x'));
    // Each x is one byte, so the size in bytes equals the number of characters.
    EXPECT_EQ(field->text().size(), TextField::kMaxCharacters);
}

TEST_F(TextFieldTest, AFieldThatIsRemovedLetsGoOfTheKeyboard) {
    // The field goes away inside its own key event, and the focus must not be left pointing at it.
    field->onSubmit([this] { field->removeFromParent(); });
    driver.tap(field);
    driver.press(Key::Enter);
    EXPECT_EQ(director().keyboardFocus(), nullptr);
}

class LayoutTest : public StageTest {
protected:
    Node* load(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(driver.dataFolder());
        std::ofstream(driver.dataFolder() + "/" + name) << json;
        // Later calls to loadLayout() look in this folder too, so "absent.csb" is sought beside
        // the good file.
        files().setRoot(driver.dataFolder());
        return loadLayout(name);
    }
};

TEST_F(LayoutTest, TabLeadsRoundTheFieldsAndAMaskedOneHidesItsText) {
    Node* root = loadLayout("form.csb");
    ASSERT_TRUE(root);
    scene().addChild(root);
    const std::vector<TextField*> fields = driver.findAll<TextField>();
    ASSERT_EQ(fields.size(), 2u);

    driver.tap(fields[0]);
    // Three texts for two fields: the third Tab stop is the first field again, where "@home"
    // follows "ann".
    for (const char* text : {"ann", "pässe", "@home"}) {
        driver.type(text);
        driver.press(Key::Tab);
    }
    EXPECT_TRUE(driver.shows("ann@home"));
    // One dot per character, not per byte: "pässe" has five characters in six bytes.
    EXPECT_TRUE(driver.shows("•••••"));
    EXPECT_EQ(fields[1]->text(), "pässe");
}

TEST_F(LayoutTest, ABadFileIsReportedByName) {
    ASSERT_TRUE(load("good.csb", R"({"type": "node", "size": [1, 2], "children": []})"));
    EXPECT_FALSE(loadLayout("absent.csb"));
    EXPECT_TRUE(files().unusable().contains("absent.csb"));

    int number = 0;
    for (const std::string& json : std::initializer_list<std::string>{
             "", "[]", R"({"type": "node", "size": [1, )", std::string(5000, '['),
             R"({"type": "slider", "size": [1, 2]})", R"({"type": "node", "size": [1]})",
             R"({"type": "node", "size": [1, 1e300]})", R"({"type": "node", "size": [1, 2], "name": 7})",
             R"({"type": "node", "size": [1, 2], "children": [null]})",
             R"({"type": "field", "size": [1, 2], "font": "Sans", "fontSize": -4})"}) {
        // A name of its own for each case keeps an earlier failure from satisfying the check.
        const std::string name = std::to_string(++number) + ".csb";
        EXPECT_FALSE(load(name, json)) << json;
        EXPECT_TRUE(files().unusable().contains(name)) << json;
    }
}

}  // namespace
