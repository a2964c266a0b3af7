package com.velmorant.brimstall;

import java.awt.BasicStroke;
import java.awt.BorderLayout;
import java.awt.GradientPaint;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.Insets;
import java.awt.RenderingHints;
import java.awt.geom.Ellipse2D;
import java.awt.geom.RoundRectangle2D;
import javax.swing.BorderFactory;
import javax.swing.JComponent;
import javax.swing.JPanel;

/** The game's popup frame: a wooden border with a brass edge round a teal panel, under a red title ribbon. */
class GameFrame extends JPanel {
    private static final long serialVersionUID = 1L;
    private static final int FRAME = 18;
    private static final int RIBBON_HEIGHT = 58;
    private static final int GAP = 14;
    private static final float TITLE_SIZE = 30;

    private final OutlinedLabel title;

    GameFrame(String title, JComponent body, JComponent buttons) {
        super(new BorderLayout(GAP, GAP));
        this.title = new OutlinedLabel(title, TITLE_SIZE, 3);
        setBorder(BorderFactory.createEmptyBorder(RIBBON_HEIGHT + GAP, FRAME + 2 * GAP, FRAME + GAP, FRAME + 2 * GAP));
        setBackground(Look.INK);
        Look.transparent(body);
        Look.transparent(buttons);
        add(body, BorderLayout.CENTER);
        add(buttons, BorderLayout.SOUTH);
    }

    @Override
    protected void paintComponent(Graphics graphics) {
        super.paintComponent(graphics);
        Graphics2D g = (Graphics2D) graphics.create();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        int w = getWidth();
        int h = getHeight();
        int top = RIBBON_HEIGHT / 2;

        g.setPaint(new GradientPaint(0, 0, Look.WOOD, 0, h, Look.DARK_WOOD));
        g.fill(new RoundRectangle2D.Float(0, 0, w, h, 10, 10));
        g.setColor(Look.BRASS);
        g.setStroke(new BasicStroke(2));
        g.draw(new RoundRectangle2D.Float(5, 5, w - 10, h - 10, 8, 8));

        Insets panel = new Insets(top + FRAME, FRAME, FRAME, FRAME);
        float panelWidth = w - panel.left - panel.right;
        float panelHeight = h - panel.top - panel.bottom;
        g.setPaint(new GradientPaint(0, panel.top, Look.TEAL, 0, h - panel.bottom, Look.DARK_TEAL));
        g.fill(new RoundRectangle2D.Float(panel.left, panel.top, panelWidth, panelHeight, 14, 14));
        g.setColor(Look.DARK_BRASS);
        g.setStroke(new BasicStroke(3));
        g.draw(new RoundRectangle2D.Float(panel.left, panel.top, panelWidth, panelHeight, 14, 14));
        for (float[] corner : new float[][] {{panel.left, panel.top}, {w - panel.right, panel.top},
                {panel.left, h - panel.bottom}, {w - panel.right, h - panel.bottom}}) {
            stud(g, corner[0], corner[1]);
        }
        ribbon(g, w);
        g.dispose();
    }

    private void ribbon(Graphics2D g, int w) {
        int width = Math.min(w - 4 * FRAME, title.getPreferredSize().width + 90);
        int x = (w - width) / 2;
        RoundRectangle2D shape = new RoundRectangle2D.Float(x, 4, width, RIBBON_HEIGHT - 8, 18, 18);
        g.setColor(Look.INK);
        g.fill(new RoundRectangle2D.Float(x - 3, 2, width + 6, RIBBON_HEIGHT - 4, 22, 22));
        g.setColor(Look.BRASS);
        g.fill(shape);
        g.setPaint(new GradientPaint(0, 8, Look.RIBBON, 0, RIBBON_HEIGHT - 8, Look.DARK_RIBBON));
        g.fill(new RoundRectangle2D.Float(x + 4, 8, width - 8, RIBBON_HEIGHT - 16, 14, 14));
        stud(g, x + 16, RIBBON_HEIGHT / 2f);
        stud(g, x + width - 16, RIBBON_HEIGHT / 2f);
        title.setSize(width, RIBBON_HEIGHT);
        title.paint(g.create(x, 0, width, RIBBON_HEIGHT));
    }

    private static void stud(Graphics2D g, float x, float y) {
        g.setColor(Look.DARK_BRASS);
        g.fill(new Ellipse2D.Float(x - 6, y - 6, 12, 12));
        g.setColor(Look.BRASS);
        g.fill(new Ellipse2D.Float(x - 4, y - 4, 8, 8));
    }
}
