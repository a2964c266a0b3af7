#pragma once

#include <string>
#include <vector>

/// What a number of experience points amounts to.
struct Level {
    int number = 1;
    /// The way to the next level, from 0 to 1; 1 at the highest level.
    float progress = 0;
    std::string starPicture;
    /// Drawn with the first and turned 30 degrees; empty for a level of one colour.
    std::string secondStarPicture;
};

/// The levels of "XpPoints.json".
class LevelTable {
public:
    static constexpr int kMaxLevel = 138;

    /// Any number will do: one below 0 counts as 0.
    static Level levelFor(int xp);
    /// The start of the level of that number. One outside the table gets the nearest star.
    static Level numbered(int number);
    /// The level of the local user record.
    static Level playerLevel();

    LevelTable();

private:
    struct Row {
        /// The points that complete the level.
        double maxValue = 0;
        int levelId = 1;
        int starColour = 1;
        bool twoColours = false;
        int secondColour = 1;
    };

    std::vector<Row> rows;
};
