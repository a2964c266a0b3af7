/*
 * Works out levels from experience points by walking the rows of a table, where each row holds the
 * points that its own level takes, not a running total. The constructor reads the rows, levelFor()
 * spends the points on them in order, and numbered() adds the star pictures. The rows must
 * therefore be in ascending order of level.
 */
#include "App/LevelTable.h"

#include <algorithm>
#include <cmath>

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "engine/core/Service.h"

LevelTable::LevelTable() {
    const engine::Array* table = Commons::parseJson("XpPoints.json");
    for (int i = 0; const engine::Dictionary* row = json::objectAt(table, i); ++i) {
        // The id is the level that the row completes, and levelFor() adds 1 to it. The clamp keeps
        // that sum between 1 and kMaxLevel.
        rows.push_back({.maxValue = json::doubleField(row, "maxValue"),
                        .levelId = std::clamp(json::intField(row, "levelID"), 0, kMaxLevel - 1),
                        .starColour = json::intField(row, "starColour"),
                        .twoColours = json::intField(row, "NumberofColor") == 2,
                        .secondColour = json::intField(row, "scondryColor")});
    }
}

// With rows of 100 and 200 points for levels 1 and 2, 150 points complete the first and leave 50:
// level 2, with a progress of 50 / 200 = 0.25. Points beyond the last row give the level after it
// with a progress of 0, unless that is kMaxLevel.
Level LevelTable::levelFor(int xp) {
    const std::vector<Row>& rows = engine::service<LevelTable>().rows;
    int number = 1;
    float progress = 0;
    double remaining = std::max(xp, 0);
    for (const Row& row : rows) {
        if (remaining < row.maxValue) {
            // remaining is never below 0, so a row that gets here has a maxValue above 0 and the
            // division is defined.
            progress = static_cast<float>(remaining / row.maxValue);
            break;
        }
        remaining = std::trunc(remaining - row.maxValue);
        number = row.levelId + 1;
        if (number == kMaxLevel) {
            progress = 1;
            break;
        }
    }

    Level level = numbered(number);
    level.progress = progress;
    return level;
}

Level LevelTable::numbered(int number) {
    const std::vector<Row>& rows = engine::service<LevelTable>().rows;
    // Rows count from 0 and levels from 1. An empty table gives the default row, since clamping to
    // an empty range would be undefined.
    const Row star = rows.empty() ? Row{} : rows[std::clamp<std::ptrdiff_t>(number, 1, std::ssize(rows)) - 1];
    Level level;
    level.number = number;
    level.starPicture = Commons::returnPrimaryColor(star.starColour);
    if (star.twoColours) level.secondStarPicture = Commons::returnSecondaryColor(star.secondColour);
    return level;
}

Level LevelTable::playerLevel() {
    return levelFor(counters::get(keys::kXp));
}
