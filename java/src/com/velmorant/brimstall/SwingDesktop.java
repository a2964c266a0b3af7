package com.velmorant.brimstall;

import java.awt.Component;
import java.awt.FlowLayout;
import java.awt.GridLayout;
import java.awt.Window;
import java.awt.event.KeyEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.nio.file.Path;
import java.time.LocalDate;
import java.util.HashMap;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.CompletableFuture;
import java.util.function.Supplier;
import javax.swing.JButton;
import javax.swing.JComponent;
import javax.swing.JDialog;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.JTextField;
import javax.swing.KeyStroke;
import javax.swing.SwingConstants;
import javax.swing.SwingUtilities;

/** Small windows over the game's own. Swing is not loaded until the first of them opens. */
final class SwingDesktop implements Desktop {
    private static final int GAP = 12;
    private static final float TEXT_SIZE = 20;

    /** A dialog's contents, and how to read the answer from them. */
    private record Form<T>(JComponent body, Supplier<T> answer) { }

    /** By title. Only Swing's thread touches it. */
    private final Map<String, JDialog> open = new HashMap<>();
    private final Path assets;
    /** Only Swing's thread touches it. */
    private final Veil veil = new Veil();

    /** Takes the game's assets, whose fonts the dialogs share. */
    SwingDesktop(Path assets) {
        this.assets = assets;
    }

    @Override
    public CompletableFuture<Boolean> confirm(Sandbox sandbox, String subject) {
        return switch (sandbox) {
            case BILLING -> confirm("Sandbox billing", "Grant the pack",
                    "This is a sandbox: no store is reached and no money moves.", "Product: " + subject);
            case VIDEO -> confirm("Sandbox video", "Count as watched",
                    "This is a sandbox: there is no advertisement to watch.", "Take the reward all the same?");
            case SHARE -> confirm("Sandbox sharing", "Done",
                    "This is a sandbox: Facebook is not reached and nothing is posted.", "Post: " + subject);
        };
    }

    @Override
    public CompletableFuture<Optional<Identity>> askIdentity() {
        return show("Sandbox sign-in", "Sign in", () -> {
            JTextField name = Look.field("Player");
            JTextField email = Look.field("");
            name.selectAll();
            JComponent body = column(text("This is a sandbox: Facebook is not reached."),
                    text("The same name leads to the same account again."),
                    text("Name"), name, text("E-mail (optional)"), email);
            return new Form<>(body, () -> new Identity(name.getText().strip(), email.getText().strip()));
        });
    }

    @Override
    public CompletableFuture<Optional<LocalDate>> pickDate() {
        return show("Date of birth", "OK", () -> {
            DateFields fields = new DateFields();
            return new Form<>(fields.panel(), fields::date);
        });
    }

    @Override
    public void vibrate() {
        // A desktop has nothing to shake.
    }

    private CompletableFuture<Boolean> confirm(String title, String accept, String notice, String detail) {
        return show(title, accept, () -> new Form<>(column(text(notice), text(detail)), () -> true))
                .thenApply(Optional::isPresent);
    }

    private static JLabel text(String words) {
        JLabel label = new OutlinedLabel(words, TEXT_SIZE, 2);
        label.setHorizontalAlignment(SwingConstants.LEFT);
        return label;
    }

    private static JComponent column(Component... rows) {
        JPanel panel = new JPanel(new GridLayout(0, 1, 0, GAP / 2));
        for (Component row : rows) {
            panel.add(row);
        }
        return panel;
    }

    /** A dialog that cannot be shown counts as cancelled, or the game would wait for ever. */
    private <T> CompletableFuture<Optional<T>> show(String title, String accept, Supplier<Form<T>> makeForm) {
        CompletableFuture<Optional<T>> reply = new CompletableFuture<>();
        CompletableFuture.runAsync(() -> Look.install(assets), SwingUtilities::invokeLater)
                .thenRunAsync(() -> openOnce(title, accept, makeForm.get(), reply), SwingUtilities::invokeLater)
                .exceptionally(error -> {
                    System.err.println("The dialog \"" + title + "\" could not be shown: " + error.getCause());
                    reply.complete(Optional.empty());
                    return null;
                });
        return reply;
    }

    /** A second press of the same button raises the open dialog, whose answer then serves both. */
    private <T> void openOnce(String title, String accept, Form<T> form, CompletableFuture<Optional<T>> reply) {
        if (open.containsKey(title)) {
            open.get(title).toFront();
            return;
        }
        JDialog dialog = build(veil.raise(), title, accept, form, reply);
        open.put(title, dialog);
        reply.thenRunAsync(() -> {
            open.remove(title).dispose();
            veil.lower();
        }, SwingUtilities::invokeLater);
        dialog.setVisible(true);
    }

    private static <T> JDialog build(Window owner, String title, String accept, Form<T> form,
            CompletableFuture<Optional<T>> reply) {
        JButton acceptButton = new LacquerButton(accept, Look.GREEN, Look.DARK_GREEN);
        JButton cancelButton = new LacquerButton("Cancel", Look.RED, Look.DARK_RED);
        acceptButton.addActionListener(event -> reply.complete(Optional.of(form.answer().get())));
        cancelButton.addActionListener(event -> reply.complete(Optional.empty()));
        JPanel buttons = new JPanel(new FlowLayout(FlowLayout.CENTER, 2 * GAP, 0));
        buttons.add(cancelButton);
        buttons.add(acceptButton);

        JDialog dialog = new JDialog(owner);
        dialog.setTitle(title);
        // The game draws its own popups: no frame of the system's goes round this one.
        dialog.setUndecorated(true);
        dialog.setContentPane(new GameFrame(title, form.body(), buttons));
        dialog.getRootPane().setDefaultButton(acceptButton);
        dialog.getRootPane().registerKeyboardAction(event -> cancelButton.doClick(0),
                KeyStroke.getKeyStroke(KeyEvent.VK_ESCAPE, 0), JComponent.WHEN_IN_FOCUSED_WINDOW);
        dialog.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent event) {
                reply.complete(Optional.empty());
            }
        });
        // The game's window is not Swing's, so it cannot own the dialog and keep it in front.
        dialog.setAlwaysOnTop(true);
        dialog.setResizable(false);
        dialog.pack();
        dialog.setLocationRelativeTo(null);
        return dialog;
    }
}
