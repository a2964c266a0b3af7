#pragma once

#include "engine/platform/Fonts.h"
#include "engine/platform/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

/// UTF-8 text, anchored at its centre. Its size is that of the text with its outline, unless it has
/// dimensions. Node::setColor() colours the letters and leaves outline, shadow and colour emoji as they are.
class Label : public Node {
public:
    /// `font` is a font file, with or without ".ttf"; `fontSize` is in design units.
    static Label* create(std::string text, std::string font, float fontSize) {
        return make<Label>(std::move(text), std::move(font), fontSize);
    }

    Label(std::string text, std::string font, float fontSize);

    /// What it shows: the text as set, unless setCutWidth() has cut it.
    const std::string& text() const { return content; }
    void setText(std::string value);

    const std::string& font() const { return style.font; }
    float fontSize() const { return style.size; }
    void setFont(std::string file, float fontSize);

    void setOutline(Color color, int thickness);
    void setShadow(Color color, Vec2 offset);
    /// A band with round ends behind the text, for a busy background. It does not count in the label's size.
    void setPlate(Color color) { change(plateColor, color); }

    /// Wraps the text at the width, from the top of the box. A height of 0 takes what the lines need; any
    /// other fixes the label's size, but does not cut the text off.
    void setDimensions(Size box);
    void setAlignment(TextAlign value);

    /// Makes the letters smaller whenever the text would be wider than this. 0 is no limit.
    void setMaxWidth(float value);
    /// Cuts the text between two letters and ends it with "..." whenever it would be wider than this, so that
    /// a name keeps the size of its neighbours. 0 is no limit.
    void setCutWidth(float value);

protected:
    void draw(Canvas& canvas, const Transform& toWorld, float opacity) override;

private:
    void layOut();
    void cutToWidth();
    void drawPlate(const Rect& text, Canvas& canvas, const Transform& toWorld, float opacity) const;

    std::string wanted;
    std::string content;
    TextStyle style;
    Size dimensions;
    float maxWidth = 0;
    float cutWidth = 0;
    // The style after setMaxWidth() has had its way, and what is left to squeeze when it is drawn.
    TextStyle fitted;
    float shrink = 1;
    Size textSize;
    bool rendered = false;
    Color outlineColor = colors::kBlack;
    Color shadowColor = colors::kBlack.withAlpha(0);
    Vec2 shadowOffset;
    Color plateColor = colors::kBlack.withAlpha(0);
    RefPtr<Texture> letters;
    RefPtr<Texture> outline;
    RefPtr<Texture> colours;
};

}  // namespace engine
