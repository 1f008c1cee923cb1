package com.game.common;

/**
 * The publisher's host SDK as the game sees it. The game calls the static methods of
 * {@link GameActivity} (the class its start-up scene names); each one forwards here, to the
 * object the running activity's {@link GameActivity#createHostSdk()} made. A publisher's
 * activity subclasses GameActivity and returns its own HostSdk; every method has a default that
 * does nothing (no ads, English), so a build without a host SDK plays as it is.
 *
 * <p>The game calls these on its own thread, not the UI thread: a host that touches views hands
 * the work over with {@code runOnUiThread}. Answers go back through
 * {@link GameBridge#sendMessage} to the scene object "ADManager".
 */
public interface HostSdk {
    default void showBanner() {}
    default void hideBanner() {}
    default void showInsert() {}
    default void showInsertIdIndex(int index) {}
    default void showInsertId(String id) {}
    default void showInsertSzie(int size) {}
    default void FullScreenVideo() {}
    /** Answer with onVideoShow, then onVideoComplete or onVideoClose; or onVideoFailed. */
    default void showVideo() {}
    default void showNative(int x, int y, int size) {}
    default void hideNative() {}
    /** Answer with onRetrurnBtnStr and the native ad's description, empty when there is none. */
    default void showNativeImage_self() {}
    default void showNativeImage_selfId(String posid, String adRect, String buttonRect, int index) {}
    default void nativeImageBtnClicked_self() {}
    default void onEvent(String event) {}
    /** Answer with enterLumoGameCenterSucccess when the game centre opened. */
    default void enterLumoGameCenter() {}
    default void yszc() {}
    default void more() {}
    default void slts(int age, String content) {}
    default void exitGame() {}
    default void androidToast(String text) {}

    /** Channel type: 0 no ads, 1 to 3 ad channels. */
    default int getGGtype() { return 0; }
    /** Language code: 1 Chinese, 2 English. */
    default int getLanguageType() { return 2; }
}
