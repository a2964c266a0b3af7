package com.velmorant.brimstall;

import java.io.UncheckedIOException;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.Executor;
import java.util.stream.Collectors;

/**
 * The billing sandbox's store of purchases. As a platform's billing does, it keeps each purchase that it has
 * granted until the game says that it has the purchase for good, and hands it over again until then: a game
 * that dies before it has saved a pack gets the pack at its next start.
 */
public final class Billing {
    private static final String FILE = "purchases";

    private final Profile profile;
    private final Executor engine;
    private final PlatformSandbox sandbox;
    /** By the store's receipt, the product ids granted and not yet consumed, oldest first. */
    private final Map<String, String> owned = new LinkedHashMap<>();

    Billing(Profile profile, Executor engine, PlatformSandbox sandbox) {
        this.profile = profile;
        this.engine = engine;
        this.sandbox = sandbox;
        for (String line : profile.read(FILE).orElse("").split("\n")) {
            String[] fields = line.strip().split(" ");
            if (fields.length == 2) owned.put(fields[0], fields[1]);
        }
    }

    /** Owned before the game hears of it. The store signs the receipt, which names the purchase; it asks the network. */
    synchronized void grant(String productId) {
        Optional<String> receipt = sandbox.purchase(productId);
        if (receipt.isEmpty()) {
            engine.execute(() -> AppActivity.onInAppResponse(false, "not granted", productId));
            return;
        }
        owned.put(receipt.get(), productId);
        save();
        deliver(receipt.get(), productId);
    }

    public synchronized void consume(String token) {
        if (owned.remove(token) != null) save();
    }

    /** Every purchase that has not been consumed, again. */
    public synchronized void redeliver() {
        owned.forEach(this::deliver);
    }

    private void deliver(String token, String productId) {
        engine.execute(() -> AppActivity.onInAppResponse(true, token, productId));
    }

    /** A platform keeps its purchases on its servers: one that this profile cannot keep still reaches the game. */
    private void save() {
        try {
            if (owned.isEmpty()) {
                profile.remove(FILE);
            } else {
                profile.write(FILE, owned.entrySet().stream()
                        .map(entry -> entry.getKey() + " " + entry.getValue()).collect(Collectors.joining("\n")));
            }
        } catch (UncheckedIOException error) {
            System.err.println("The billing sandbox cannot keep its purchases: " + error.getCause());
        }
    }
}
