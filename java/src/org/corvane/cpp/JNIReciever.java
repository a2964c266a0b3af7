package org.corvane.cpp;

import com.velmorant.brimstall.AppActivity;

/** What the library calls. It finds the methods by these names, so their spelling must stay as it is. */
public final class JNIReciever {
    private JNIReciever() { }

    public static String getDeviceId() {
        return AppActivity.current().deviceId;
    }

    public static void sendInAppRequest(String productId) {
        submit(activity -> activity.purchase(productId));
    }

    /** The game has saved the purchase with this token for good. */
    public static void consumePurchase(String token) {
        submit(activity -> activity.billing.consume(token));
    }

    /** Hands over again every purchase that the game has not consumed. */
    public static void queryPurchases() {
        submit(activity -> activity.billing.redeliver());
    }

    public static void flurryLogEvent(String name) {
        submit(activity -> activity.analytics.logEvent(name));
    }

    public static void flurryLogEventWithTime(String name) {
        submit(activity -> activity.analytics.logTimedEvent(name));
    }

    public static void facebookSignIN() {
        submit(activity -> activity.facebook.signIn());
    }

    public static void logoutFromFB() {
        submit(activity -> activity.facebook.signOut());
    }

    public static void shareOnFB() {
        submit(activity -> activity.share("I won a match of Brimstall!"));
    }

    public static void shareonFBLevelUp() {
        submit(activity -> activity.share("I reached a new level in Brimstall!"));
    }

    public static void loadDatePicker() {
        submit(AppActivity::pickDate);
    }

    /** Despite its name, this shows the rewarded video. */
    public static void getCountryName() {
        submit(AppActivity::showVideo);
    }

    public static void vibratePhoneandroid() {
        submit(activity -> activity.desktop.vibrate());
    }

    public static void AddInstallationObj(String objectId) {
        submit(activity -> activity.push.register(objectId));
    }

    public static void getOneSignalKeyAndroid() {
        submit(activity -> activity.push.requestKey());
    }

    public static void disbaleOneSignalAndroid() {
        submit(activity -> activity.push.disable());
    }

    public static void sendNotification(String envelope) {
        submit(activity -> activity.push.send(envelope));
    }

    private static void submit(AppActivity.Request request) {
        AppActivity.current().submit(request);
    }

    // The library's callbacks. They run game code at once: call them on the engine's thread only.

    public static native void onLoadParseFBFriendList(String[] ids);

    public static native void friendRequestPushNotifRecieved(String senderId, String message);
}
