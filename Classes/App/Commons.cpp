/*
 * Plays sounds and vibrates as the player's switches allow, formats numbers, compares dates and
 * scales nodes against the design size. The switches and the saved dates are in the settings
 * store, while the unanswered pop-ups are held by the one shared instance. showHeldPopups() moves
 * those to whichever scene is running, until dropHeldPopups() forgets them. saveCurrentDay()
 * writes the day and year that isNewDay() later compares with today.
 */
#include "App/Commons.h"

#include <algorithm>

#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LevelTable.h"
#include "App/Resources.h"
#include "App/SHUtils.h"
#include "engine/core/Service.h"
#include "engine/core/Strings.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"

using namespace engine;

Commons* Commons::getInstance() {
    return &service<Commons>();
}

void Commons::showHeldPopups() {
    // On the scene itself, not on the screen that asks: a layer that closes must not take them along.
    Scene* scene = director().runningScene();
    Commons* commons = getInstance();
    std::vector<RefPtr<Node>> popups = commons->waitingPopups;
    // The newest pop-ups go in last, so that they are added above the waiting ones, which share
    // their z-order. The list is a copy, so waitingPopups itself does not grow.
    popups.insert(popups.end(), {commons->challengeNotifLayer, commons->friendRequestNotifLayer});
    for (Node* popup : popups) {
        // A pop-up that is already on this scene is skipped, so the call can be repeated.
        if (scene && popup && popup->parent() != scene) scene->addChild(popup, kPushPopupZOrder);
    }
}

void Commons::dropHeldPopups() {
    // Dropping lets go of the references and does not take a pop-up off the scene that shows it.
    getInstance()->challengeNotifLayer = nullptr;
    getInstance()->friendRequestNotifLayer = nullptr;
    getInstance()->waitingPopups.clear();
}

int Commons::playSound(std::string_view file) {
    return settings().getBool(keys::kSound) ? audio().playEffect(file) : kNoSound;
}

int Commons::playClickSound() {
    return playSound(sounds::kClick);
}

void Commons::stopMusicWithInt(int id) {
    // playSound() answers kNoSound while sound is off, and a caller may hand that back here
    // unchecked.
    if (id != kNoSound) audio().stopEffect(id);
}

void Commons::vibratePhone() {
    if (settings().getBool(keys::kVibrate)) SHUtils::vibratePhone();
}

int Commons::calculateLevelFromXpPoints(int xp) {
    return LevelTable::levelFor(xp).number;
}

Array* Commons::parseJson(std::string_view file) {
    Array* rows =
        json::arrayField(JsonConverter::dictionaryFrom(files().read(file).value_or("")), "maindata");
    // The unusable table is reported here, so a caller has only the null to deal with.
    if (!rows) files().reportUnusable(file);
    return rows;
}

std::string Commons::returnPrimaryColor(int colour) {
    return format("star%i.png", colour);
}

std::string Commons::returnSecondaryColor(int colour) {
    return format("sstar%i.png", colour);
}

std::string Commons::returnStringOfInt(int number) {
    if (number < 100'000) return SHUtils::getCommaSepStringFromValue(number);
    // Integer division cuts and does not round: 999,999 gives "999K" and 1,999,999 gives "1M".
    // Negative numbers of any size have already left by the line above.
    if (number < 1'000'000) return format("%iK", number / 1000);
    return format("%iM", number / 1'000'000);
}

int Commons::getCurrentDay() {
    return wallClock().localTime().tm_yday + 1;
}

int Commons::getSavedDay() {
    return settings().getInt(keys::kCurrentDayOfYear);
}

void Commons::saveCurrentDay() {
    settings().setInt(keys::kCurrentDayOfYear, getCurrentDay());
    settings().setInt(keys::kCurrentYear, wallClock().localTime().tm_year);
}

bool Commons::isNewDay() {
    // The pairs compare the year first: after day 366 of one year, day 1 of the next is new
    // although its number is smaller. A clock that was set back gives false.
    return std::pair(wallClock().localTime().tm_year, getCurrentDay()) >
           std::pair(settings().getInt(keys::kCurrentYear), getSavedDay());
}

void Commons::saveCurrentDateandTime() {
    // One reading serves all the fields, so they cannot come from two sides of midnight. They stay
    // as std::tm counts them, with January as 0 and years from 1900, except the day of the year,
    // which is stored from 1.
    const std::tm now = wallClock().localTime();
    settings().setInt(keys::kDateYear, now.tm_year);
    settings().setInt(keys::kDateMonth, now.tm_mon);
    settings().setInt(keys::kDateDay, now.tm_mday);
    settings().setInt(keys::kTimeHour, now.tm_hour);
    settings().setInt(keys::kTimeMinute, now.tm_min);
    settings().setInt(keys::kTimeSecond, now.tm_sec);
    settings().setInt(keys::kDateYearDay, now.tm_yday + 1);
}

float Commons::widthScale() {
    return visibleSize().width / kDesignSize.width;
}

void Commons::makeFullWidth(Node* node) {
    for (Node* child : node->children()) {
        makeFullWidthSingle(child);
    }
}

void Commons::makeFullWidthSingle(Node* node) {
    node->setScale(widthScale());
}

void Commons::limitScale(Node* node, float largest) {
    node->setScale(std::min(widthScale(), largest));
}

float Commons::fittingScale(float room, float width, float smallest, float largest) {
    // With the default limits, a room of 300 for a width of 400 gives 0.75, and a room of 800
    // gives 1 instead of 2. smallest must not exceed largest, as std::clamp requires.
    return std::clamp(room / width, smallest, largest);
}

void Commons::makeExactFit(Node* node) {
    const Rect box = node->boundingBox();
    node->setScaleX(visibleSize().width / box.width);
    node->setScaleY(visibleSize().height / box.height);
}

void Commons::makeWithFixedHeight() {
    director().setDesignResolution(kDesignSize);
}
