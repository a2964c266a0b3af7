package com.velmorant.brimstall;

import java.io.IOException;
import java.nio.file.Path;

/** Sends one push for scripts/push.sh. Takes the data folder and "sender's id:receiver's key:text". */
final class PushCommand {
    private PushCommand() { }

    public static void main(String[] arguments) throws IOException {
        if (new PushBoxes(Path.of(arguments[0])).send(arguments[1])) return;
        System.err.println("The receiver is not logged in.");
        System.exit(1);
    }
}
