package com.velmorant.brimstall;

import java.nio.charset.StandardCharsets;
import java.util.Optional;
import java.util.UUID;
import java.util.concurrent.Executor;

/** Stands in for Facebook's sign-in. The player names themselves, and no real account is involved. */
public final class FacebookSandbox {
    private static final String SESSION_FILE = "sandbox-sign-in";
    private static final String ACCESS_TOKEN = "sandbox";
    private static final String NEVER_EXPIRES = "0";
    private static final String WITHHELD = "";

    private final Profile profile;
    private final String deviceId;
    private final Desktop desktop;
    private final Executor engine;

    /** The name that was signed in when the game last closed, until it has been used or given up. */
    private Optional<String> restorable;

    FacebookSandbox(Profile profile, String deviceId, Desktop desktop, Executor engine) {
        this.profile = profile;
        this.deviceId = deviceId;
        this.desktop = desktop;
        this.engine = engine;
        restorable = profile.read(SESSION_FILE);
    }

    public void signIn() {
        if (restorable.isPresent()) {
            // The account exists, so the player's data is not sent: it would only make the game load it twice.
            succeed(restorable.get());
            restorable = Optional.empty();
            return;
        }
        desktop.askIdentity().thenAccept(answer -> answer.filter(identity -> !identity.name().isBlank())
                .ifPresentOrElse(this::signInAs, this::fail));
    }

    public void signOut() {
        restorable = Optional.empty();
        profile.remove(SESSION_FILE);
    }

    private void signInAs(Desktop.Identity who) {
        succeed(who.name());
        engine.execute(() -> AppActivity.createFacebookUser(ACCESS_TOKEN, idOf(who.name()), who.name(),
                who.email(), WITHHELD));
        profile.write(SESSION_FILE, who.name());
    }

    private void succeed(String name) {
        engine.execute(() -> AppActivity.onFacebookSignIn(true, idOf(name), ACCESS_TOKEN, NEVER_EXPIRES, name));
    }

    private void fail() {
        engine.execute(() -> AppActivity.onFacebookSignIn(false, "", "", "", ""));
    }

    /** Not a number, so that it can never be a real person's id. Namesakes on other devices get others. */
    private String idOf(String name) {
        UUID digest = UUID.nameUUIDFromBytes((deviceId + name).getBytes(StandardCharsets.UTF_8));
        return "sandbox" + Long.toUnsignedString(digest.getLeastSignificantBits());
    }
}
