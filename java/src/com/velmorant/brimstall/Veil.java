package com.velmorant.brimstall;

import java.awt.AWTException;
import java.awt.Color;
import java.awt.Graphics;
import java.awt.GraphicsEnvironment;
import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.Window;
import java.awt.image.BufferedImage;
import javax.swing.JComponent;
import javax.swing.JDialog;

/**
 * Dims the screen behind the dialogs, as the game dims itself behind its own popups, and keeps the game from
 * being touched until they are answered. The game's window is not Swing's, so the veil is a darkened picture
 * of the screen, in a window of its own that owns the dialogs and so stays under them.
 */
final class Veil {
    private static final Color SHADE = new Color(0, 0, 0, 140);

    private JDialog window;
    private int dialogs;

    /** The owner for the next dialog: the veil, or none where the screen cannot be read. */
    Window raise() {
        if (dialogs++ > 0) return window;
        try {
            Rectangle screen = GraphicsEnvironment.getLocalGraphicsEnvironment().getDefaultScreenDevice()
                    .getDefaultConfiguration().getBounds();
            BufferedImage picture = new Robot().createScreenCapture(screen);
            window = new JDialog();
            window.setUndecorated(true);
            window.setContentPane(new Shaded(picture));
            window.setBounds(screen);
            window.setAlwaysOnTop(true);
            window.setVisible(true);
        } catch (AWTException | SecurityException error) {
            System.err.println("The dialogs open without dimming the screen: " + error.getMessage());
            window = null;
        }
        return window;
    }

    void lower() {
        if (--dialogs > 0 || window == null) return;
        window.dispose();
        window = null;
    }

    private static final class Shaded extends JComponent {
        private static final long serialVersionUID = 1L;
        private final transient BufferedImage picture;

        Shaded(BufferedImage picture) {
            this.picture = picture;
        }

        @Override
        protected void paintComponent(Graphics g) {
            g.drawImage(picture, 0, 0, null);
            g.setColor(SHADE);
            g.fillRect(0, 0, getWidth(), getHeight());
        }
    }
}
