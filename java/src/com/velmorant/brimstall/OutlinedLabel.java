package com.velmorant.brimstall;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.Font;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.Shape;
import java.awt.font.FontRenderContext;
import java.awt.font.TextLayout;
import java.awt.geom.AffineTransform;
import java.awt.geom.Rectangle2D;
import javax.swing.JLabel;

/** White letters in the game's face with a dark outline, as every text on the game's popups has. */
class OutlinedLabel extends JLabel {
    private static final long serialVersionUID = 1L;
    private static final FontRenderContext MEASURE = new FontRenderContext(null, true, true);
    private final float outline;

    OutlinedLabel(String text, float size, float outline) {
        super(text);
        this.outline = outline;
        setFont(Look.display(size));
        setForeground(Color.WHITE);
    }

    @Override
    public Dimension getPreferredSize() {
        Rectangle2D bounds = letters().getBounds();
        int margin = (int) Math.ceil(outline) + 2;
        return new Dimension((int) Math.ceil(bounds.getWidth()) + 2 * margin,
                (int) Math.ceil(getFontMetrics(getFont()).getHeight()) + 2 * margin);
    }

    @Override
    protected void paintComponent(Graphics graphics) {
        if (getText() == null || getText().isEmpty()) return;
        Graphics2D g = (Graphics2D) graphics.create();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        TextLayout layout = letters();
        Rectangle2D bounds = layout.getBounds();
        double x = getHorizontalAlignment() == LEFT ? outline + 2 - bounds.getX()
                : (getWidth() - bounds.getWidth()) / 2 - bounds.getX();
        double y = (getHeight() - bounds.getHeight()) / 2 - bounds.getY();
        Shape letters = layout.getOutline(AffineTransform.getTranslateInstance(x, y));
        g.setColor(Look.INK);
        g.setStroke(new BasicStroke(2 * outline, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
        g.draw(letters);
        g.setColor(getForeground());
        g.fill(letters);
        g.dispose();
    }

    private TextLayout letters() {
        Font font = getFont();
        return new TextLayout(getText().isEmpty() ? " " : getText(), font, MEASURE);
    }
}
