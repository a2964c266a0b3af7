package com.velmorant.brimstall;

import java.awt.AWTException;
import java.awt.Color;
import java.awt.Component;
import java.awt.Container;
import java.awt.Point;
import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.Window;
import java.lang.reflect.InvocationTargetException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.CompletableFuture;
import java.util.function.BooleanSupplier;
import java.util.function.DoublePredicate;
import java.util.function.Supplier;
import javax.swing.AbstractButton;
import javax.swing.JDialog;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;

/**
 * Opens every dialog of the desktop on a real display, over a bright stand-in for the game's window, and looks
 * at the screen: each must be the game's own popup, say that it is a sandbox where it is one, and dim the game
 * behind it until it is answered. Takes the assets' folder.
 */
public final class SandboxDialogsCheck {
    private static final Color GAME = new Color(0xF0F0F0);
    private static final Rectangle GAME_WINDOW = new Rectangle(0, 0, 1280, 800);
    /** A spot of the game that no dialog covers. */
    private static final Point UNCOVERED = new Point(40, 40);
    private static final int POLL_MILLISECONDS = 100;
    private static final int PATIENCE_MILLISECONDS = 10_000;
    private static final double BRIGHT = 0.9;

    private record Case(String name, String sandboxWords, Supplier<CompletableFuture<?>> open) { }

    private final List<String> failures = new ArrayList<>();
    private int passed;
    private final Robot robot;

    private SandboxDialogsCheck() throws AWTException {
        robot = new Robot();
    }

    public static void main(String[] arguments) {
        int status = 1;
        try {
            status = checkAll(arguments) ? 0 : 1;
        } catch (Exception error) {
            error.printStackTrace();
        }
        // Swing's thread would keep the program alive.
        System.exit(status);
    }

    private static boolean checkAll(String[] arguments) throws Exception {
        SwingDesktop desktop = new SwingDesktop(Path.of(arguments[0]));
        SandboxDialogsCheck check = new SandboxDialogsCheck();
        check.showGame();
        List<Case> cases = List.of(
                new Case("billing", "no money moves", () -> desktop.confirm(Desktop.Sandbox.BILLING, "cash_pack_1")),
                new Case("video", "no advertisement", () -> desktop.confirm(Desktop.Sandbox.VIDEO, "")),
                new Case("sharing", "nothing is posted", () -> desktop.confirm(Desktop.Sandbox.SHARE, "I won!")),
                new Case("sign-in", "Facebook is not reached", desktop::askIdentity),
                new Case("date of birth", null, desktop::pickDate));
        for (Case each : cases) {
            check.run(each);
        }
        check.failures.forEach(System.out::println);
        System.out.printf("%d passed, %d failed%n", check.passed, check.failures.size());
        return check.failures.isEmpty();
    }

    private void showGame() throws Exception {
        onSwing(() -> {
            JFrame game = new JFrame();
            game.setUndecorated(true);
            JPanel picture = new JPanel();
            picture.setBackground(GAME);
            game.setContentPane(picture);
            game.setBounds(GAME_WINDOW);
            game.setVisible(true);
        });
        if (!awaitGame(brightness -> brightness > BRIGHT)) throw new IllegalStateException("the game never showed");
    }

    /** Whether the uncovered spot of the game comes to look so within a few seconds. */
    private boolean awaitGame(DoublePredicate looks) throws InterruptedException {
        return await(() -> looks.test(brightness(robot.getPixelColor(UNCOVERED.x, UNCOVERED.y))));
    }

    /** Whether it comes to hold within a few seconds: a loaded machine may take its time to draw. */
    private static boolean await(BooleanSupplier holds) throws InterruptedException {
        for (long waited = 0; waited < PATIENCE_MILLISECONDS; waited += POLL_MILLISECONDS) {
            if (holds.getAsBoolean()) return true;
            Thread.sleep(POLL_MILLISECONDS);
        }
        return false;
    }

    private void run(Case each) throws Exception {
        CompletableFuture<?> answer = each.open().get();
        await(() -> onSwingNow(SandboxDialogsCheck::openDialog) != null);
        JDialog dialog = fromSwing(SandboxDialogsCheck::openDialog);
        if (dialog == null) {
            fail(each, "no dialog opened");
            return;
        }
        expect(each, "is drawn by the game, without the system's frame", dialog.isUndecorated());
        Rectangle box = fromSwing(dialog::getBounds);
        expect(each, "has the game's wooden frame", await(() -> isWood(robot.getPixelColor(box.x + 6, box.y + box.height / 2))));
        expect(each, "has the game's teal panel", await(() -> isTeal(robot.getPixelColor(box.x + 40, box.y + box.height - 50))));
        if (each.sandboxWords() != null) {
            expect(each, "says that it is a sandbox", fromSwing(() -> hasText(dialog, each.sandboxWords())));
        }
        expect(each, "dims the game, which still shows through", awaitGame(brightness -> brightness > 0.2 && brightness < 0.75));

        onSwing(() -> cancelButton(dialog).doClick(0));
        Object reply = answer.get();
        expect(each, "counts Cancel as no", Boolean.FALSE.equals(reply) || Optional.empty().equals(reply));
        expect(each, "lifts the dimming when it closes", awaitGame(brightness -> brightness > BRIGHT));
    }

    private static JDialog openDialog() {
        return Arrays.stream(Window.getWindows()).filter(window -> window instanceof JDialog && window.isShowing())
                .map(JDialog.class::cast).filter(dialog -> cancelButton(dialog) != null).findFirst().orElse(null);
    }

    private static boolean hasText(Component component, String words) {
        if (component instanceof JLabel label && label.getText() != null && label.getText().contains(words)) {
            return true;
        }
        if (component instanceof Container container) {
            for (Component child : container.getComponents()) {
                if (hasText(child, words)) return true;
            }
        }
        return false;
    }

    private static AbstractButton cancelButton(Container container) {
        for (Component child : container.getComponents()) {
            if (child instanceof AbstractButton button && "Cancel".equals(button.getText())) return button;
            if (child instanceof Container inner && cancelButton(inner) != null) return cancelButton(inner);
        }
        return null;
    }

    private static boolean isWood(Color colour) {
        return colour.getRed() > colour.getGreen() + 30 && colour.getGreen() > colour.getBlue();
    }

    private static boolean isTeal(Color colour) {
        return colour.getGreen() > colour.getRed() + 20 && colour.getBlue() > colour.getRed() + 20;
    }

    private static double brightness(Color colour) {
        return (colour.getRed() + colour.getGreen() + colour.getBlue()) / (3 * 255.0);
    }

    private void expect(Case each, String what, boolean holds) {
        if (holds) {
            ++passed;
        } else {
            fail(each, what);
        }
    }

    private void fail(Case each, String what) {
        failures.add("FAILED: the " + each.name() + " dialog " + what);
    }

    private static void onSwing(Runnable code) throws InterruptedException, InvocationTargetException {
        SwingUtilities.invokeAndWait(code);
    }

    private static <T> T onSwingNow(Supplier<T> code) {
        try {
            return fromSwing(code);
        } catch (InterruptedException | InvocationTargetException error) {
            throw new IllegalStateException(error);
        }
    }

    private static <T> T fromSwing(Supplier<T> code) throws InterruptedException, InvocationTargetException {
        List<T> result = new ArrayList<>(1);
        SwingUtilities.invokeAndWait(() -> result.add(code.get()));
        return result.get(0);
    }
}
