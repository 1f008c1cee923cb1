package com.game.common;

import android.app.Activity;
import android.os.Bundle;
import android.view.MotionEvent;
import android.view.Surface;
import android.view.SurfaceHolder;
import android.view.SurfaceView;
import android.view.View;

import java.io.File;

/**
 * The game's activity, and the host class its start-up scene names
 * ({@code ADManager.calssl = "com.game.common.GameActivity"}).
 *
 * <p>Integration: a publisher subclasses GameActivity, names the subclass in the manifest and
 * overrides {@link #createHostSdk()} to return its SDK. The game reaches the host only through
 * the static methods below (one for each host method) and the activity's {@link #getGGtype()}
 * and {@link #getLanguageType()}; all of them forward to that HostSdk. Without a subclass the
 * game plays with no ads, in English.
 *
 * <p>Loading the library runs its JNI_OnLoad, which attaches the host bridge and registers
 * GameBridge and the natives below. The game runs on its own thread: everything here only hands
 * events over, except {@link #onPause()}, which returns once the game has saved, and
 * {@link SurfaceHolder.Callback#surfaceDestroyed}, which returns once the game has let go of the
 * surface, as the platform requires.
 */
public class GameActivity extends Activity implements SurfaceHolder.Callback {
    static final String TAG = "grimby";

    static {
        System.loadLibrary("grimby");
    }

    private static final HostSdk NO_HOST = new HostSdk() {};
    private static volatile HostSdk sdk = NO_HOST;

    private static native void nativeCreate(GameActivity activity, String contentDir, String dataDir);
    private static native void nativeSurface(Surface surface, int width, int height);
    private static native void nativeTouch(int action, int actionIndex, int count, int[] ids, float[] xs, float[] ys);
    private static native void nativeResume();
    private static native void nativePause();
    private static native void nativeDestroy(boolean finishing);

    private static final int MAX_POINTERS = 16;
    private final int[] ids = new int[MAX_POINTERS];
    private final float[] xs = new float[MAX_POINTERS], ys = new float[MAX_POINTERS];
    private boolean started;

    /** The host SDK this activity serves the game with; a publisher's subclass returns its own. */
    protected HostSdk createHostSdk() { return NO_HOST; }

    /** Channel type for the ad bridge, from the host SDK. */
    public int getGGtype() { return sdk.getGGtype(); }
    /** Language code, from the host SDK. */
    public int getLanguageType() { return sdk.getLanguageType(); }

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        HostSdk made = createHostSdk();
        sdk = made == null ? NO_HOST : made;
        SurfaceView view = new SurfaceView(this);
        view.getHolder().addCallback(this);
        view.setOnTouchListener(this::forwardTouch);
        view.setKeepScreenOn(true);
        setContentView(view);
        File content = ContentUnpacker.unpack(this);
        if (content == null) {
            // Nothing to play from: leave rather than show a screen that never moves. The save
            // file lives in the files folder and is not touched.
            finish();
            return;
        }
        started = true;
        nativeCreate(this, content.getAbsolutePath(), getFilesDir().getAbsolutePath());
    }

    @Override
    protected void onResume() {
        super.onResume();
        if (started) nativeResume();
    }

    @Override
    protected void onPause() {
        if (started) nativePause();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        // A recreation for a configuration change keeps the game (it goes on in the new
        // activity); any other end of the activity ends the game with it.
        if (started) nativeDestroy(!isChangingConfigurations());
        started = false;
        super.onDestroy();
    }

    /** The game quit by itself (the host's exit hand-shake, saved already); from the game thread. */
    private void finishFromGame() { runOnUiThread(this::finish); }

    @Override public void surfaceCreated(SurfaceHolder holder) {}

    @Override
    public void surfaceChanged(SurfaceHolder holder, int format, int width, int height) {
        if (started) nativeSurface(holder.getSurface(), width, height);
    }

    @Override
    public void surfaceDestroyed(SurfaceHolder holder) {
        if (started) nativeSurface(null, 0, 0);
    }

    private boolean forwardTouch(View v, MotionEvent e) {
        if (!started) return false;
        final int count = Math.min(e.getPointerCount(), MAX_POINTERS);
        for (int i = 0; i < count; ++i) {
            ids[i] = e.getPointerId(i);
            xs[i] = e.getX(i);
            ys[i] = e.getY(i);
        }
        nativeTouch(e.getActionMasked(), e.getActionIndex(), count, ids, xs, ys);
        return true;
    }

    // ---- the host methods the game calls, by name, on the class its scene names ----

    public static void showBanner() { sdk.showBanner(); }
    public static void hideBanner() { sdk.hideBanner(); }
    public static void showInsert() { sdk.showInsert(); }
    public static void showInsertIdIndex(int index) { sdk.showInsertIdIndex(index); }
    public static void showInsertId(String id) { sdk.showInsertId(id); }
    public static void showInsertSzie(int size) { sdk.showInsertSzie(size); }
    public static void FullScreenVideo() { sdk.FullScreenVideo(); }
    public static void showVideo() { sdk.showVideo(); }
    public static void showNative(int x, int y, int size) { sdk.showNative(x, y, size); }
    public static void hideNative() { sdk.hideNative(); }
    public static void showNativeImage_self() { sdk.showNativeImage_self(); }
    public static void showNativeImage_selfId(String posid, String adRect, String buttonRect, int index) {
        sdk.showNativeImage_selfId(posid, adRect, buttonRect, index);
    }
    public static void nativeImageBtnClicked_self() { sdk.nativeImageBtnClicked_self(); }
    public static void onEvent(String event) { sdk.onEvent(event); }
    public static void enterLumoGameCenter() { sdk.enterLumoGameCenter(); }
    public static void yszc() { sdk.yszc(); }
    public static void more() { sdk.more(); }
    public static void slts(int age, String content) { sdk.slts(age, content); }
    public static void exitGame() { sdk.exitGame(); }
    public static void androidToast(String text) { sdk.androidToast(text); }
}
