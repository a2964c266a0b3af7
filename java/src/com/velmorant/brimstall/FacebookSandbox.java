package com.velmorant.brimstall;

import java.nio.charset.StandardCharsets;
import java.security.GeneralSecurityException;
import java.time.Instant;
import java.util.Base64;
import java.util.Optional;
import java.util.UUID;
import java.util.concurrent.Executor;
import javax.crypto.Mac;
import javax.crypto.spec.SecretKeySpec;

/**
 * Stands in for Facebook's sign-in. The player names themselves, and no real account is involved.
 *
 * <p>Its access token is its signed word that the player has that id: "header.claims.signature" in base64url,
 * the claims {"sub": id, "exp": seconds since 1970}, the signature an HMAC-SHA256 of the two with the key that
 * the backend holds too. Without the key, every sign-in fails.
 */
public final class FacebookSandbox {
    private static final String SESSION_FILE = "sandbox-sign-in";
    private static final String WITHHELD = "";
    private static final long TOKEN_SECONDS = 60 * 60;
    private static final String HEADER = "{\"alg\":\"HS256\",\"typ\":\"JWT\"}";

    private final Profile profile;
    private final String deviceId;
    private final Desktop desktop;
    private final Executor engine;
    private final Optional<SecretKeySpec> key;

    /** The name that was signed in when the game last closed, until it has been used or given up. */
    private Optional<String> restorable;

    /** `signingKey` may be empty. */
    FacebookSandbox(Profile profile, String deviceId, Desktop desktop, Executor engine, String signingKey) {
        this.profile = profile;
        this.deviceId = deviceId;
        this.desktop = desktop;
        this.engine = engine;
        key = Optional.of(signingKey).filter(text -> !text.isEmpty())
                .map(text -> new SecretKeySpec(text.getBytes(StandardCharsets.UTF_8), "HmacSHA256"));
        restorable = profile.read(SESSION_FILE);
    }

    public void signIn() {
        if (key.isEmpty()) {
            System.err.println("The Facebook sandbox has no key to sign with: BRIMSTALL_FACEBOOK_SANDBOX_KEY");
            fail();
            return;
        }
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
        String id = idOf(who.name());
        Instant expiry = Instant.now().plusSeconds(TOKEN_SECONDS);
        String token = tokenFor(id, expiry);
        engine.execute(() -> AppActivity.onFacebookSignIn(true, id, token, expiryText(expiry), who.name()));
        engine.execute(() -> AppActivity.createFacebookUser(token, id, who.name(), who.email(), WITHHELD));
        profile.write(SESSION_FILE, who.name());
    }

    private void succeed(String name) {
        String id = idOf(name);
        Instant expiry = Instant.now().plusSeconds(TOKEN_SECONDS);
        String token = tokenFor(id, expiry);
        engine.execute(() -> AppActivity.onFacebookSignIn(true, id, token, expiryText(expiry), name));
    }

    private static String expiryText(Instant expiry) {
        return Long.toString(expiry.getEpochSecond());
    }

    private String tokenFor(String id, Instant expiry) {
        Base64.Encoder base64 = Base64.getUrlEncoder().withoutPadding();
        String claims = "{\"sub\":\"" + id + "\",\"exp\":" + expiry.getEpochSecond() + "}";
        String signed = base64.encodeToString(HEADER.getBytes(StandardCharsets.UTF_8)) + "."
                + base64.encodeToString(claims.getBytes(StandardCharsets.UTF_8));
        try {
            Mac mac = Mac.getInstance("HmacSHA256");
            mac.init(key.orElseThrow());
            return signed + "." + base64.encodeToString(mac.doFinal(signed.getBytes(StandardCharsets.UTF_8)));
        } catch (GeneralSecurityException error) {
            throw new IllegalStateException("HMAC-SHA256 is part of every Java runtime", error);
        }
    }

    private void fail() {
        engine.execute(() -> AppActivity.onFacebookSignIn(false, "", "", "", ""));
    }

    /**
     * Not a number, so that it can never be a real person's id. Namesakes on other devices get others. It is
     * "sandbox" and digits, so it needs no escaping in the claims.
     */
    private String idOf(String name) {
        UUID digest = UUID.nameUUIDFromBytes((deviceId + name).getBytes(StandardCharsets.UTF_8));
        return "sandbox" + Long.toUnsignedString(digest.getLeastSignificantBits());
    }
}
