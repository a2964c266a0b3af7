package com.velmorant.brimstall;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.time.Instant;

/** Appends events to a local file, one a line: time, kind and name, with tabs between. Nothing is sent. */
public final class Analytics {
    final Path file;

    Analytics(Profile profile) {
        file = profile.file("analytics.log");
    }

    public void logEvent(String name) {
        append("event", name);
    }

    /** An event that marks the start of something lasting, such as a match. */
    public void logTimedEvent(String name) {
        append("timed", name);
    }

    private void append(String kind, String name) {
        String line = Instant.now() + "\t" + kind + "\t" + name.replaceAll("\\p{Cntrl}", " ") + "\n";
        try {
            Files.writeString(file, line, StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        } catch (IOException error) {
            throw new UncheckedIOException(error);
        }
    }
}
