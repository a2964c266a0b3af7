package com.velmorant.brimstall;

import java.io.IOException;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.time.Duration;
import java.util.Optional;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The service that stands in for Facebook and the store, as the platforms' own servers would be asked. It holds
 * the keys that sign their word; the game only carries that word to the backend, which checks it. Each request
 * waits for its answer: make them on a worker.
 */
final class PlatformSandbox {
    /** A Facebook sign-in: the player's id, and a token that names it, until `expires` (seconds since 1970). */
    record SignIn(String id, String token, long expires) { }

    private static final Duration TIMEOUT = Duration.ofSeconds(10);
    private static final int OK = 200;

    private final Optional<URI> base;
    private final HttpClient client = HttpClient.newBuilder().connectTimeout(TIMEOUT)
            .proxy(HttpClient.Builder.NO_PROXY).build();

    /** `baseUrl` may be empty: then every request fails. */
    PlatformSandbox(String baseUrl) {
        base = Optional.of(baseUrl).filter(text -> !text.isEmpty()).map(URI::create);
    }

    boolean isConfigured() {
        return base.isPresent();
    }

    /** The device's id proves the player, as a password would to Facebook. Empty when the service refuses. */
    Optional<SignIn> signIn(String deviceId, String name) {
        String body = "{\"device\":" + quoted(deviceId) + ",\"name\":" + quoted(name) + "}";
        return post("/facebook/sign-in", body).flatMap(text -> text("id", text).flatMap(id -> text("token", text)
                .flatMap(token -> number("expires", text).map(expires -> new SignIn(id, token, expires)))));
    }

    /** The receipt of a purchase of the product, or empty when the service refuses. */
    Optional<String> purchase(String productId) {
        return post("/billing/purchase", "{\"product\":" + quoted(productId) + "}")
                .flatMap(text -> text("receipt", text));
    }

    private Optional<String> post(String path, String body) {
        if (base.isEmpty()) return Optional.empty();
        HttpRequest request = HttpRequest.newBuilder(base.get().resolve(path)).timeout(TIMEOUT)
                .header("Content-Type", "application/json").POST(HttpRequest.BodyPublishers.ofString(body)).build();
        try {
            HttpResponse<String> response = client.send(request, HttpResponse.BodyHandlers.ofString());
            if (response.statusCode() == OK) return Optional.of(response.body());
            System.err.println("The platforms' sandbox refused " + path + ": " + response.statusCode());
        } catch (IOException error) {
            System.err.println("The platforms' sandbox did not answer: " + error);
        } catch (InterruptedException error) {
            Thread.currentThread().interrupt();
        }
        return Optional.empty();
    }

    /** The service answers flat objects whose texts need no escaping. */
    private static Optional<String> text(String name, String json) {
        return match("\"" + name + "\":\"([^\"\\\\]*)\"", json);
    }

    private static Optional<Long> number(String name, String json) {
        return match("\"" + name + "\":([0-9]{1,18})", json).map(Long::parseLong);
    }

    private static Optional<String> match(String pattern, String json) {
        Matcher found = Pattern.compile(pattern).matcher(json);
        return found.find() ? Optional.of(found.group(1)) : Optional.empty();
    }

    private static String quoted(String text) {
        StringBuilder json = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            if (c == '"' || c == '\\') {
                json.append('\\').append(c);
            } else if (c < ' ') {
                json.append(String.format("\\u%04x", (int) c));
            } else {
                json.append(c);
            }
        }
        return json.append('"').toString();
    }
}
