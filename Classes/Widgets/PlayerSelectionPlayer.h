#pragma once

#include "engine/ui/ImageView.h"

namespace engine {
class Dictionary;
class Label;
}  // namespace engine

class LevelStar;

/// A player's card on the waiting and results screens: picture, name, level and stake. It starts empty.
class PlayerSelectionPlayer : public engine::ImageView {
public:
    static constexpr int kNoFee = -1;

    static PlayerSelectionPlayer* create() { return engine::make<PlayerSelectionPlayer>(); }

    PlayerSelectionPlayer();

    /// May be called again for another player. The record and the picture may be null. The computer opponent
    /// shows its "botLevel", anyone else the level of their experience.
    void loadFriendWithFriendInfo(const engine::Dictionary* user, int fee, bool isBot, engine::Texture* face);
    /// Fills the card from the local user record.
    void loadLocalPlayer(int fee);
    void setFace(engine::Texture* face);

private:
    void initUI();
    void addInfoToUI(const engine::Dictionary* user, int fee, engine::Texture* face);

    engine::Node* details = nullptr;
    engine::Sprite* faceSprite = nullptr;
    engine::Sprite* coinsIcon = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Label* feeLabel = nullptr;
    LevelStar* star = nullptr;
};
