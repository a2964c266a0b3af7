package com.velmorant.brimstall;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.GradientPaint;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.RoundRectangle2D;
import javax.swing.JButton;

/** The game's button: a lacquered face in a brass rim, its title in white. */
class LacquerButton extends JButton {
    private static final long serialVersionUID = 1L;
    private static final int WIDTH = 190;
    private static final int HEIGHT = 54;
    private static final float TITLE_SIZE = 22;

    private final Color face;
    private final Color deep;
    private final OutlinedLabel title;

    LacquerButton(String text, Color face, Color deep) {
        super(text);
        this.face = face;
        this.deep = deep;
        title = new OutlinedLabel(text, TITLE_SIZE, 2);
        setContentAreaFilled(false);
        setBorderPainted(false);
        setFocusPainted(false);
        setOpaque(false);
        setPreferredSize(new Dimension(Math.max(WIDTH, title.getPreferredSize().width + 40), HEIGHT));
    }

    @Override
    protected void paintComponent(Graphics graphics) {
        Graphics2D g = (Graphics2D) graphics.create();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        int w = getWidth();
        int h = getHeight();
        boolean pressed = getModel().isArmed() && getModel().isPressed();
        g.setColor(Look.INK);
        g.fill(new RoundRectangle2D.Float(0, 0, w, h, h * 0.6f, h * 0.6f));
        g.setColor(isFocusOwner() ? Look.BRASS.brighter() : Look.BRASS);
        g.fill(new RoundRectangle2D.Float(2, 2, w - 4, h - 4, h * 0.55f, h * 0.55f));
        g.setPaint(new GradientPaint(0, 5, pressed ? deep : face.brighter(), 0, h - 5, pressed ? face : deep));
        g.fill(new RoundRectangle2D.Float(5, 5, w - 10, h - 10, h * 0.45f, h * 0.45f));
        // The lacquer's highlight.
        g.setColor(new Color(255, 255, 255, pressed ? 30 : 70));
        g.fill(new RoundRectangle2D.Float(12, 8, w - 24, h / 3f, h / 3f, h / 3f));
        g.setColor(deep);
        g.setStroke(new BasicStroke(1.5f));
        g.draw(new RoundRectangle2D.Float(5, 5, w - 10, h - 10, h * 0.45f, h * 0.45f));
        title.setBounds(0, pressed ? 1 : 0, w, h);
        title.paint(g.create(0, pressed ? 1 : 0, w, h));
        g.dispose();
    }
}
