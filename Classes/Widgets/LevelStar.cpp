/*
 * Shows a level as a number over one or two star pictures. The constructor builds the nodes, then
 * setLevel() fills them from LevelTable and can be called again later.
 */
#include "Widgets/LevelStar.h"

#include "App/LevelTable.h"
#include "Widgets/Labels.h"

using namespace engine;

LevelStar::LevelStar(std::string_view picture, int level, float fontSize) {
    starSprite = Sprite::create(picture);
    setSize(starSprite->size());
    setAnchor({0.5f, 0.5f});

    secondStarSprite = add(Sprite::create(picture), centre());
    secondStarSprite->setRotation(30);
    add(starSprite, centre());
    levelLabel = add(makeLabel("", fontSize), centre());
    setLevel(level);
}

void LevelStar::setLevel(int level) {
    const Level look = LevelTable::numbered(level);
    starSprite->setTexture(look.starPicture);
    secondStarSprite->setVisible(!look.secondStarPicture.empty());
    // An empty second picture means a single star; the hidden sprite then keeps its old texture.
    if (secondStarSprite->isVisible()) secondStarSprite->setTexture(look.secondStarPicture);
    levelLabel->setText(std::to_string(level));
}
