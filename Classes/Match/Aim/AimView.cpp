/*
 * Draws the aim's bands into one node and its corner markers as sprites. An empty sketch clears
 * the picture by the same path as a full one.
 */
#include "Match/Aim/AimView.h"

#include "Match/Board/Table.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/DrawNode.h"

using namespace engine;

AimView::AimView(Node& board)
    : lines(board.add(make<DrawNode>(), {}, Table::kLines)),
      cornerStrikerMarker(board, "cornerStriker.png"),
      cornerDiskMarker(board, "cornerDisk.png") {}

void AimView::show(const AimSketch& sketch, Color colour) {
    lines->clear();
    for (const AimSketch::Band& band : sketch.bands) {
        lines->drawSegment(band.from, band.to, band.radius, colour);
    }
    cornerStrikerMarker.show(sketch.strikerMarkers, colour);
    cornerDiskMarker.show(sketch.diskMarkers, colour);
}

AimView::Markers::Markers(Node& board, std::string picture) : board(board), picture(std::move(picture)) {}

void AimView::Markers::show(const std::vector<Vec2>& points, Color colour) {
    // The pool grows and never shrinks. Going from one point to three adds two sprites; going back
    // to one hides those two.
    while (sprites.size() < points.size()) {
        sprites.push_back(board.add(Sprite::create(picture), {}, Table::kMarkers));
    }
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        sprites[i]->setVisible(i < points.size());
        sprites[i]->setColor(colour);
        if (i < points.size()) sprites[i]->setPosition(points[i]);
    }
}

float AimView::Markers::size() const {
    // The width comes from the texture, so it is known before any marker has been shown.
    return textures().load(picture)->size().width;
}
