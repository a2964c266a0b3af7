package com.velmorant.brimstall;

import java.util.Optional;
import java.util.concurrent.Executor;

/**
 * Stands in for Facebook's sign-in. The player names themselves, and no real account is involved: the platforms'
 * sandbox gives the id and a token that names it, which the backend checks. Without the sandbox, every sign-in
 * fails.
 */
public final class FacebookSandbox {
    private static final String SESSION_FILE = "sandbox-sign-in";
    private static final String WITHHELD = "";

    private final Profile profile;
    private final String deviceId;
    private final Desktop desktop;
    private final Executor engine;
    private final Executor worker;
    private final PlatformSandbox sandbox;

    /** The name that was signed in when the game last closed, until it has been used or given up. */
    private Optional<String> restorable;

    /** `worker` asks the sandbox; `engine` runs the game's callbacks. */
    FacebookSandbox(Profile profile, String deviceId, Desktop desktop, Executor engine, Executor worker,
            PlatformSandbox sandbox) {
        this.profile = profile;
        this.deviceId = deviceId;
        this.desktop = desktop;
        this.engine = engine;
        this.worker = worker;
        this.sandbox = sandbox;
        restorable = profile.read(SESSION_FILE);
    }

    /** Called on the worker. */
    public void signIn() {
        if (!sandbox.isConfigured()) {
            System.err.println("Facebook sign-in needs the platforms' sandbox: BRIMSTALL_SANDBOX_URL");
            fail();
            return;
        }
        if (restorable.isPresent()) {
            // The account exists, so the player's data is not sent: it would only make the game load it twice.
            String name = restorable.get();
            restorable = Optional.empty();
            sandbox.signIn(deviceId, name).ifPresentOrElse(signIn -> engine.execute(() -> succeed(signIn, name)),
                    this::fail);
            return;
        }
        desktop.askIdentity().thenAcceptAsync(answer -> answer.filter(identity -> !identity.name().isBlank())
                .ifPresentOrElse(this::signInAs, this::fail), worker);
    }

    public void signOut() {
        restorable = Optional.empty();
        profile.remove(SESSION_FILE);
    }

    private void signInAs(Desktop.Identity who) {
        sandbox.signIn(deviceId, who.name()).ifPresentOrElse(signIn -> {
            profile.write(SESSION_FILE, who.name());
            engine.execute(() -> succeed(signIn, who.name()));
            engine.execute(() -> AppActivity.createFacebookUser(signIn.token(), signIn.id(), who.name(),
                    who.email(), WITHHELD));
        }, this::fail);
    }

    private static void succeed(PlatformSandbox.SignIn signIn, String name) {
        AppActivity.onFacebookSignIn(true, signIn.id(), signIn.token(), Long.toString(signIn.expires()), name);
    }

    private void fail() {
        engine.execute(() -> AppActivity.onFacebookSignIn(false, "", "", "", ""));
    }
}
