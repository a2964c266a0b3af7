package com.velmorant.brimstall;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.time.Instant;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/**
 * The push service of one user's profiles: a folder for each push key, and in it a file for each waiting
 * message. A key without a folder has delivery switched off.
 */
final class PushBoxes {
    record Message(String senderId, String text) { }

    /** Keys come from other players' messages, so nothing else may enter a path. */
    private static final Pattern KEY = Pattern.compile("[0-9a-f]{32}");
    private static final String SUFFIX = ".push";

    private final Path root;

    PushBoxes(Path dataFolder) {
        root = dataFolder.resolve("push");
    }

    void open(String key) throws IOException {
        Files.createDirectories(root.resolve(key));
    }

    /** Waiting messages are dropped: they were meant for the player who has logged out. */
    void close(String key) throws IOException {
        for (Path file : list(key)) {
            Files.deleteIfExists(file);
        }
        Files.deleteIfExists(root.resolve(key));
    }

    /** Takes "sender's id:receiver's key:text". False when it is malformed or nobody listens to the key. */
    boolean send(String envelope) throws IOException {
        String[] fields = envelope.split(":", 3);
        if (fields.length < 3 || !KEY.matcher(fields[1]).matches()) return false;
        Path box = root.resolve(fields[1]);
        if (!Files.isDirectory(box)) return false;

        // The name sorts by time, and gets its suffix only when the text is all there.
        Instant now = Instant.now();
        Path draft = Files.createTempFile(box, String.format("%d%09d-", now.getEpochSecond(), now.getNano()), "");
        Files.writeString(draft, fields[0] + ":" + fields[2]);
        Files.move(draft, box.resolve(draft.getFileName() + SUFFIX), StandardCopyOption.ATOMIC_MOVE);
        return true;
    }

    /** Removes and returns the waiting messages, oldest first. */
    List<Message> collect(String key) throws IOException {
        List<Message> messages = new ArrayList<>();
        for (Path file : list(key)) {
            if (!file.toString().endsWith(SUFFIX)) continue;
            String[] fields = new String(Files.readAllBytes(file), StandardCharsets.UTF_8).split(":", 2);
            Files.delete(file);
            if (fields.length == 2) messages.add(new Message(fields[0], fields[1]));
        }
        return messages;
    }

    private List<Path> list(String key) throws IOException {
        Path box = root.resolve(key);
        if (!Files.isDirectory(box)) return List.of();
        try (Stream<Path> files = Files.list(box)) {
            return files.sorted().toList();
        }
    }
}
