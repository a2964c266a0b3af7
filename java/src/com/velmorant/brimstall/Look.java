package com.velmorant.brimstall;

import java.awt.Color;
import java.awt.Font;
import java.awt.FontFormatException;
import java.io.IOException;
import java.nio.file.Path;
import javax.swing.BorderFactory;
import javax.swing.JComponent;
import javax.swing.JTextField;
import javax.swing.UIManager;
import javax.swing.plaf.ColorUIResource;
import javax.swing.plaf.FontUIResource;

/** The palette and type of the game's popups: lacquered wood, brass, a teal panel and white lettering. */
final class Look {
    static final Color WOOD = new Color(0xC9803F);
    static final Color DARK_WOOD = new Color(0x7A3E17);
    static final Color BRASS = new Color(0xF0C35A);
    static final Color DARK_BRASS = new Color(0x94621C);
    static final Color TEAL = new Color(0x17646C);
    static final Color DARK_TEAL = new Color(0x0B3A41);
    static final Color RIBBON = new Color(0xD8343F);
    static final Color DARK_RIBBON = new Color(0x86121F);
    static final Color GREEN = new Color(0x5CC22F);
    static final Color DARK_GREEN = new Color(0x2C7412);
    static final Color RED = new Color(0xE4403F);
    static final Color DARK_RED = new Color(0x9C1519);
    static final Color INK = new Color(0x1B0E07);
    static final Color PARCHMENT = new Color(0xFBF1DC);

    /** The game's display face, in the assets' fonts folder. */
    private static final String DISPLAY_FONT = "fonts/WALIBI-HOLLAND.TTF";
    private static final float TEXT_SIZE = 20;

    private static Font display = new Font(Font.SANS_SERIF, Font.BOLD, 1);
    private static boolean installed;

    private Look() { }

    /** Loads the face and dresses Swing's own parts, the lists of the date and the fields of the sign-in. */
    static void install(Path assets) {
        if (installed) return;
        installed = true;
        try {
            display = Font.createFont(Font.TRUETYPE_FONT, assets.resolve(DISPLAY_FONT).toFile());
        } catch (IOException | FontFormatException error) {
            System.err.println("The dialogs keep a plain face: " + error.getMessage());
        }
        FontUIResource text = new FontUIResource(display.deriveFont(TEXT_SIZE));
        for (String part : new String[] {"ComboBox", "TextField", "List", "Label", "Button"}) {
            UIManager.put(part + ".font", text);
        }
        for (String part : new String[] {"ComboBox", "TextField", "List"}) {
            UIManager.put(part + ".background", new ColorUIResource(PARCHMENT));
            UIManager.put(part + ".foreground", new ColorUIResource(INK));
            UIManager.put(part + ".selectionBackground", new ColorUIResource(BRASS));
            UIManager.put(part + ".selectionForeground", new ColorUIResource(INK));
        }
        UIManager.put("ComboBox.buttonBackground", new ColorUIResource(BRASS));
    }

    static Font display(float size) {
        return display.deriveFont(size);
    }

    /** A field on parchment in a brass rim. */
    static JTextField field(String text) {
        JTextField field = new JTextField(text);
        field.setBorder(BorderFactory.createCompoundBorder(BorderFactory.createLineBorder(DARK_BRASS, 2),
                BorderFactory.createEmptyBorder(4, 8, 4, 8)));
        return field;
    }

    static void transparent(JComponent component) {
        component.setOpaque(false);
    }
}
