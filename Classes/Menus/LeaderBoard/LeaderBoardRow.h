#pragma once

#include <string_view>

#include "engine/core/Containers.h"
#include "engine/ui/ImageView.h"

class LevelStar;
namespace engine {
class Label;
}

/// One player's line of a ranking: rank, picture, level, name and value.
class LeaderBoardRow : public engine::ImageView {
public:
    /// Posted with the row's user dictionary when its picture is tapped.
    static constexpr char kShowPlayerProfile[] = "ShowPlayerProfile";

    /// A row shows a win streak or, with a coin, the winnings of all time.
    static LeaderBoardRow* create(std::string_view background, bool winStreakMode) {
        return engine::make<LeaderBoardRow>(background, winStreakMode);
    }
    LeaderBoardRow(std::string_view background, bool winStreakMode);

    /// Builds and fills a new row. `index` is the rank less one; `picture` may be null.
    void loadRowWithPlayerInfoAtIndex(engine::Dictionary* user, int index,
                                      engine::Texture* picture = nullptr);

    /// Refills a row that has scrolled out of view.
    void updateRowWithPlayerInfoAtIndex(engine::Dictionary* user, int index);
    /// The picture takes no touches by itself, or it would keep the table from scrolling.
    void forwardTap(const engine::Touch& touch) { pictureImage->touchBegan(touch); }

private:
    void addControllsofChallangeFriendRowWith();
    void addValue();
    void UpdateRow(engine::Dictionary* user, int index, engine::Texture* picture);
    void onImageTapped(engine::TouchPhase phase);

    const bool winStreakMode;
    engine::RefPtr<engine::Dictionary> playerInfoGlobal;
    engine::Label* rankLabel = nullptr;
    engine::ImageView* pictureImage = nullptr;
    LevelStar* levelStar = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Label* valueLabel = nullptr;
};
