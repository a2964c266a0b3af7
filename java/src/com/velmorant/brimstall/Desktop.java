package com.velmorant.brimstall;

import java.time.LocalDate;
import java.util.Optional;
import java.util.concurrent.CompletableFuture;

/** The activity's way to the player. No method waits: the answers come later, on any thread. */
public interface Desktop {
    /** The services that a sandbox dialog stands in for. */
    enum Sandbox { BILLING, VIDEO, SHARE }

    /** Who the player claims to be. The address may be empty. */
    record Identity(String name, String email) { }

    /** Asks whether the pretended service should succeed. */
    CompletableFuture<Boolean> confirm(Sandbox sandbox, String subject);

    /** Empty when the player cancels. */
    CompletableFuture<Optional<Identity>> askIdentity();

    /** Empty when the player cancels. */
    CompletableFuture<Optional<LocalDate>> pickDate();

    void vibrate();
}
