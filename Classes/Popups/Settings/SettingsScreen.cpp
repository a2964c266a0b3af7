/*
 * Builds a scrolling list of settings and reacts to its buttons. A press travels as a notification
 * from the row to the callback that addRow() registered under the same name, so each row needs a
 * name of its own. addFrame() has to come first, since it creates the scroll view that the headers
 * and rows go into. stack() has to come last: it places only what is already in the list.
 */
#include "Popups/Settings/SettingsScreen.h"

#include "App/Commons.h"
#include "App/Keys.h"
#include "App/LanguageManager.h"
#include "Popups/Settings/CreditsLayer.h"
#include "Popups/Settings/RulesLayer.h"
#include "Popups/Settings/SettingsRow.h"
#include "Widgets/Labels.h"
#include "Widgets/PopupFrame.h"
#include "engine/platform/Settings.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

constexpr int kPopupZ = 1000;

/// A stored preference, and the pictures that show it.
struct Switch {
    const char* key;
    // The start of the file name; picture() adds the state, so "btn_sound" becomes
    // "btn_sound1.png" when on and "btn_sound0.png" when off.
    const char* pictureStem;

    std::string picture() const {
        return pictureStem + std::string(settings().getBool(key) ? "1.png" : "0.png");
    }

    void flip(SettingsRow& row) const {
        // Stored before the picture is chosen, because picture() reads the setting again.
        settings().setBool(key, !settings().getBool(key));
        row.actionButton->setNormalPicture(picture());
    }
};

constexpr Switch kSoundSwitch{keys::kSound, "btn_sound"};
constexpr Switch kVibrationSwitch{keys::kVibrate, "btn_vibrate"};

bool isRow(const Node* node) {
    return dynamic_cast<const SettingsRow*>(node) != nullptr;
}

}  // namespace

void SettingsScreen::addFrame(std::function<void()> onBack) {
    PopupFrame* frame = PopupFrame::addTo(*this, {.title = "SETTiNGS"}, std::move(onBack));
    scrollView = ScrollView::create(frame->panelSize(), ScrollDirection::Vertical);
    frame->fillPanel(scrollView);
    scrollView->showScrollBar();
}

void SettingsScreen::addHeader(std::string_view text) {
    scrollView->content()->addChild(makeLeftLabel(LanguageManager::getString(text), 60, 5));
}

SettingsRow* SettingsScreen::addRow(std::string_view title, std::string_view buttonTitle,
                                    const char* notification, std::function<void()> onTapped,
                                    std::string buttonPicture) {
    auto* row = make<SettingsRow>();
    row->addControllsWith(title, std::move(buttonPicture), buttonTitle, notification);
    scrollView->content()->addChild(row);
    // The screen observes the name, not the row, so the callback may use the screen's own members.
    observe(notification, std::move(onTapped));
    return row;
}

void SettingsScreen::addGameOptions(std::string_view languageTitle, std::function<void()> onLanguageTapped) {
    addHeader("GAME OPTIONS");
    soundRow = addRow(
        "Sound", "", "SoundOnOffNotif", [this] { onSoundTapped(); }, kSoundSwitch.picture());
    vibrationRow = addRow(
        "Vibration", "", "VibrationOnOFFNotif", [this] { onVibrationTapped(); }, kVibrationSwitch.picture());
    addRow(languageTitle, "CHANGE", "ChangeLanguageNotif", std::move(onLanguageTapped));
}

void SettingsScreen::addRulesAndCredits() {
    addRow("Rules", "View Rules", "ShowRulesNotif", [this] { onRulsTapped(); });
    addRow("Credits", "View Credits", "ShowCreditNotif", [this] { onCreditsTapped(); });
}

// Needs a header as the first child and the sound row in place, because their heights set the gaps
// and the length. addGameOptions() provides both.
void SettingsScreen::stack(float lengthInRows) {
    Node* list = scrollView->content();
    // Comes before any measuring, so that the heights read below are those of the scaled nodes.
    Commons::makeFullWidth(list);
    const auto heightOf = [](const Node* node) { return node->boundingBox().height; };
    const float headerGap = heightOf(list->children().front()) / 4;
    const float rowGap = headerGap / 2;
    // With a header 80 high and rows of 160, headerGap is 20, rowGap is 10, and six rows make 6 *
    // 160 + 60 = 1020.
    scrollView->setContentSize({scrollView->width(), lengthInRows * heightOf(soundRow) + 3 * headerGap});

    const Node* previous = nullptr;
    for (Node* node : list->children()) {
        float y = 0.9f * list->height();
        if (previous) {
            const float gap = isRow(previous) && isRow(node) ? rowGap : headerGap;
            // Positions are middles, so half of each neighbour's height goes in with the gap. In a
            // list 1020 high with those sizes, the header stands at 918, the first row at 918 - 40
            // - 20 - 80 = 778 and the next at 778 - 80 - 10 - 80 = 608.
            y = previous->y() - heightOf(previous) / 2 - gap - heightOf(node) / 2;
        }
        node->setPosition({(isRow(node) ? 0.5f : 0.02f) * list->width(), y});
        previous = node;
    }
}

void SettingsScreen::onSoundTapped() {
    kSoundSwitch.flip(*soundRow);
    Commons::playClickSound();
}

void SettingsScreen::onVibrationTapped() {
    Commons::playClickSound();
    kVibrationSwitch.flip(*vibrationRow);
    // Comes after the flip, when the new setting is already stored.
    Commons::vibratePhone();
}

void SettingsScreen::onRulsTapped() {
    addChild(create<RulesLayer>(), kPopupZ);
    Commons::playClickSound();
}

void SettingsScreen::onCreditsTapped() {
    addChild(create<CreditsLayer>(), kPopupZ);
    Commons::playClickSound();
}
