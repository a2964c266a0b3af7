package com.velmorant.brimstall;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Optional;
import java.util.UUID;

/** What a phone would remember for one player: a folder of small text files. */
final class Profile {
    private final Path folder;

    Profile(Path dataFolder, String name) {
        folder = dataFolder.resolve("profiles").resolve(name);
    }

    Path file(String name) {
        return folder.resolve(name);
    }

    Optional<String> read(String name) {
        try {
            return Optional.of(Files.readString(file(name)).strip()).filter(text -> !text.isEmpty());
        } catch (NoSuchFileException absent) {
            return Optional.empty();
        } catch (IOException error) {
            throw new UncheckedIOException(error);
        }
    }

    /** Replaces the file in one step. Only its owner can read it: the device id opens the guest account. */
    void write(String name, String text) {
        try {
            Files.createDirectories(folder);
            Path draft = Files.writeString(Files.createTempFile(folder, name, ".part"), text + "\n");
            Files.move(draft, file(name), StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException error) {
            throw new UncheckedIOException(error);
        }
    }

    void remove(String name) {
        try {
            Files.deleteIfExists(file(name));
        } catch (IOException error) {
            throw new UncheckedIOException(error);
        }
    }

    /** A random id of 32 hexadecimal digits, made on first use and the same ever after. */
    String stableId(String name) {
        return read(name).orElseGet(() -> {
            String id = UUID.randomUUID().toString().replace("-", "");
            write(name, id);
            return id;
        });
    }
}
