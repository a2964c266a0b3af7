package com.velmorant.brimstall;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Path;
import java.util.Optional;
import java.util.Queue;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.Executor;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * The desktop's activity: it loads the game's library, lends it the main thread, and serves its requests.
 *
 * <p>Requests are carried out in order on one worker thread, so that no frame waits for the disk or a dialog.
 * Answers run game code, so they queue up until the engine fetches them between two frames.
 */
public final class AppActivity {
    /** Something that the game asked for. */
    public interface Request {
        void serve(AppActivity activity) throws IOException;
    }

    private static final long PUSH_POLL_MILLISECONDS = 200;

    static {
        System.loadLibrary("brimstall");
    }

    private static volatile AppActivity current;

    public final String deviceId;
    public final Desktop desktop;
    public final Analytics analytics;
    public final Push push;
    public final FacebookSandbox facebook;
    private final PlatformSandbox sandbox;

    final Profile profile;

    private final Queue<Runnable> callbacks = new ConcurrentLinkedQueue<>();
    private final Executor engine = callbacks::add;
    private final ScheduledExecutorService worker = Executors.newSingleThreadScheduledExecutor();
    private volatile CompletableFuture<Void> lastRequest = CompletableFuture.completedFuture(null);

    /**
     * Becomes the current activity. All profiles of one player share the data folder. Facebook's sign-in and
     * the store's billing are asked of the platforms' sandbox at `sandboxUrl`, which may be empty.
     */
    AppActivity(Path dataFolder, String profileName, Desktop desktop, String sandboxUrl) {
        profile = new Profile(dataFolder, profileName);
        this.desktop = desktop;
        deviceId = profile.stableId("device-id");
        analytics = new Analytics(profile);
        push = new Push(profile, new PushBoxes(dataFolder), engine);
        sandbox = new PlatformSandbox(sandboxUrl);
        facebook = new FacebookSandbox(profile, deviceId, desktop, engine,
                task -> submit(activity -> task.run()), sandbox);
        worker.scheduleWithFixedDelay(() -> serve(activity -> activity.push.collect()),
                PUSH_POLL_MILLISECONDS, PUSH_POLL_MILLISECONDS, TimeUnit.MILLISECONDS);
        current = this;
    }

    /** Takes what run.sh passes: the data folder, the profile, the assets' folder, a width and a height. */
    public static void main(String[] arguments) {
        int status = 1;
        try {
            String sandboxUrl = System.getenv().getOrDefault("BRIMSTALL_SANDBOX_URL", "");
            AppActivity activity = new AppActivity(Path.of(arguments[0]), arguments[1],
                    new SwingDesktop(Path.of(arguments[2])), sandboxUrl);
            status = runGame(activity.profile.file("settings.json").toString(), arguments[2],
                    Integer.parseInt(arguments[3]), Integer.parseInt(arguments[4]));
            activity.finish();
        } catch (UncheckedIOException error) {
            System.err.println("The profile's folder cannot be used: " + error.getCause());
        }
        System.exit(status);
    }

    public static AppActivity current() {
        return current;
    }

    public void submit(Request request) {
        lastRequest = CompletableFuture.runAsync(() -> serve(request), worker);
    }

    /** A granted purchase answers with the store's receipt, which the backend checks before it credits the pack. */
    public void purchase(String productId) {
        desktop.confirm(Desktop.Sandbox.BILLING, productId).thenAccept(granted -> submit(activity -> {
            Optional<String> receipt = granted ? sandbox.purchase(productId) : Optional.empty();
            engine.execute(() -> onInAppResponse(receipt.isPresent(), receipt.orElse("not granted"), productId));
        }));
    }

    public void showVideo() {
        desktop.confirm(Desktop.Sandbox.VIDEO, "").thenAcceptAsync(watched -> {
            if (watched) onVideoViewed();
        }, engine);
    }

    public void share(String post) {
        desktop.confirm(Desktop.Sandbox.SHARE, post);
    }

    public void pickDate() {
        desktop.pickDate().thenAcceptAsync(answer -> answer.ifPresent(date ->
                onSelectedDate(date.getYear(), date.getMonthValue() - 1, date.getDayOfMonth())), engine);
    }

    /** Returns when every request made so far has been carried out. */
    void awaitRequests() {
        lastRequest.join();
    }

    void finish() {
        awaitRequests();
        worker.shutdown();
    }

    private void serve(Request request) {
        try {
            request.serve(this);
        } catch (IOException | RuntimeException error) {
            System.err.println("The platform could not serve the game: " + error);
        }
    }

    /** Called by the library on the engine's thread, once a frame. */
    static void deliverCallbacks() {
        for (Runnable callback; (callback = current.callbacks.poll()) != null;) {
            callback.run();
        }
    }

    /** Runs the frame loop until the window is closed, and returns the exit status. */
    private static native int runGame(String settingsFile, String assetFolder, int width, int height);

    // The library's callbacks. They run game code at once: call them on the engine's thread only.

    static native void onInAppResponse(boolean success, String detail, String productId);

    static native void addRewardedChips(int chips);

    static native void onLoadCurrentLocation(String text);

    static native void onRecieveOnesignalKey(String key);

    static native void onVideoViewed();

    static native void showDailyRewardAlert(String text);

    static native void onFacebookSignIn(boolean success, String fbId, String accessToken, String expireTime,
            String userName);

    static native void createFacebookUser(String accessToken, String fbId, String userName, String email,
            String dob);

    /** The month counts from 0. */
    static native void onSelectedDate(int year, int month, int day);
}
