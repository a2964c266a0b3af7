package com.velmorant.brimstall;

import java.awt.Color;
import java.awt.Font;
import javax.swing.JLabel;
import javax.swing.UIManager;
import javax.swing.UnsupportedLookAndFeelException;
import javax.swing.plaf.nimbus.NimbusLookAndFeel;

/** Dresses the dialogs in the game's parchment, wood and brass. */
final class Look {
    private static final Color PARCHMENT = new Color(0xF7E9CF);
    private static final Color WOOD = new Color(0x3A2112);
    private static final Color BRASS = new Color(0xB9822B);
    private static final Color PALE_WOOD = new Color(0xD2B78C);
    private static final Font TEXT = new Font("Liberation Sans", Font.PLAIN, 16);
    private static final Font HEADING = TEXT.deriveFont(Font.BOLD, 22);

    private Look() { }

    static void install() {
        if (UIManager.getLookAndFeel() instanceof NimbusLookAndFeel) return;
        UIManager.put("control", PARCHMENT);
        UIManager.put("text", WOOD);
        UIManager.put("nimbusBlueGrey", PALE_WOOD);
        for (String accent : new String[] {"nimbusBase", "nimbusFocus", "nimbusSelectionBackground"}) {
            UIManager.put(accent, BRASS);
        }
        NimbusLookAndFeel nimbus = new NimbusLookAndFeel();
        nimbus.getDefaults().put("defaultFont", TEXT);
        try {
            UIManager.setLookAndFeel(nimbus);
        } catch (UnsupportedLookAndFeelException error) {
            System.err.println("Keeping Swing's plain look: " + error.getMessage());
        }
    }

    static JLabel heading(String text) {
        JLabel label = new JLabel(text);
        label.setFont(HEADING);
        return label;
    }
}
