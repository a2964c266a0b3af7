package com.velmorant.brimstall;

import java.nio.file.Path;
import java.time.LocalDate;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;
import org.corvane.cpp.JNIReciever;

/** A desktop with no windows under the real activity. JavaSide.cpp calls the static methods. */
final class ScriptedDesktop implements Desktop {
    /** In the order of JavaSide::Dialog. The first three are those of Desktop.Sandbox. */
    private enum Dialog { BILLING, VIDEO, SHARE, SIGN_IN, DATE }

    private record Question(String subject, CompletableFuture<Optional<Object>> reply) { }

    private final Map<Dialog, Question> open = new ConcurrentHashMap<>();
    private final AtomicInteger vibrations = new AtomicInteger();

    @Override
    public CompletableFuture<Boolean> confirm(Sandbox sandbox, String subject) {
        return ask(Dialog.valueOf(sandbox.name()), subject, Object.class).thenApply(Optional::isPresent);
    }

    @Override
    public CompletableFuture<Optional<Identity>> askIdentity() {
        return ask(Dialog.SIGN_IN, "", Identity.class);
    }

    @Override
    public CompletableFuture<Optional<LocalDate>> pickDate() {
        return ask(Dialog.DATE, "", LocalDate.class);
    }

    @Override
    public void vibrate() {
        vibrations.incrementAndGet();
    }

    private <T> CompletableFuture<Optional<T>> ask(Dialog dialog, String subject, Class<T> type) {
        Question question = new Question(subject, new CompletableFuture<>());
        open.putIfAbsent(dialog, question);
        return question.reply().thenApply(answer -> answer.map(type::cast));
    }

    private static ScriptedDesktop settled() {
        AppActivity.current().awaitRequests();
        return (ScriptedDesktop) AppActivity.current().desktop;
    }

    private static void reply(Dialog dialog, Object answer) {
        settled().open.remove(dialog).reply().complete(Optional.ofNullable(answer));
    }

    static void start(String dataFolder, String profile, String sandboxUrl) {
        new AppActivity(Path.of(dataFolder), profile, new ScriptedDesktop(), sandboxUrl);
    }

    static void finish() {
        AppActivity.current().finish();
    }

    static void settle() {
        settled();
    }

    /** Empty when the dialog is not open; otherwise ":" and its subject. */
    static String describe(int dialog) {
        Question question = settled().open.get(Dialog.values()[dialog]);
        return question == null ? "" : ":" + question.subject();
    }

    static void accept(int dialog) {
        reply(Dialog.values()[dialog], true);
    }

    static void cancel(int dialog) {
        reply(Dialog.values()[dialog], null);
    }

    static void signIn(String name, String email) {
        reply(Dialog.SIGN_IN, new Identity(name, email));
    }

    static void pick(int year, int month, int day) {
        reply(Dialog.DATE, LocalDate.of(year, month, day));
    }

    static String vibrations() {
        return settled().vibrations.toString();
    }

    static String analyticsFile() {
        settled();
        return AppActivity.current().analytics.file.toString();
    }

    static String pushKey() {
        return AppActivity.current().push.key;
    }

    static void reportFriends(String ids) {
        JNIReciever.onLoadParseFBFriendList(ids.isEmpty() ? new String[0] : ids.split(","));
    }

    /** Looks for pushes now, in place of waiting for the activity's next look. */
    static void collectPushes() {
        AppActivity.current().submit(activity -> activity.push.collect());
    }
}
