package com.velmorant.brimstall;

import java.io.IOException;
import java.util.concurrent.Executor;
import org.corvane.cpp.JNIReciever;

/** This profile's end of the push service. */
public final class Push {
    final String key;

    private final Profile profile;
    private final PushBoxes boxes;
    private final Executor engine;

    Push(Profile profile, PushBoxes boxes, Executor engine) {
        this.profile = profile;
        this.boxes = boxes;
        this.engine = engine;
        key = profile.stableId("push-key");
    }

    /** Records whose device this is, and switches delivery on. */
    public void register(String objectId) throws IOException {
        boxes.open(key);
        profile.write("installation", objectId);
    }

    public void requestKey() {
        engine.execute(() -> AppActivity.onRecieveOnesignalKey(key));
    }

    public void disable() throws IOException {
        profile.remove("installation");
        boxes.close(key);
    }

    public void send(String envelope) throws IOException {
        if (!boxes.send(envelope)) System.err.println("A push was dropped: its receiver is not signed in here.");
    }

    void collect() throws IOException {
        for (PushBoxes.Message message : boxes.collect(key)) {
            engine.execute(() -> JNIReciever.friendRequestPushNotifRecieved(message.senderId(), message.text()));
        }
    }
}
