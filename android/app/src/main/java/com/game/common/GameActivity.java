package com.game.common;

import android.app.Activity;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.view.MotionEvent;
import android.view.SurfaceView;
import android.view.View;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The activity glue: loads the game library (whose JNI_OnLoad attaches the host bridge and
 * registers GameBridge), unpacks the content, starts the game thread and forwards touches and
 * lifecycle to it. The publisher's host activity subclasses this one and adds the static host
 * methods and the int methods "getGGtype" and "getLanguageType" that the game calls on it.
 *
 * <p>Everything here only queues: the game runs on its own thread and takes the events between
 * frames.
 */
public class GameActivity extends Activity {
    static {
        System.loadLibrary("grimby");
    }

    // Lifecycle codes of nativeLifecycle, matching the native side.
    private static final int RESUMED = 0, PAUSED = 1, DESTROYED = 2;

    private static native void nativeStart(GameActivity activity, String contentDir, String dataDir);
    private static native void nativeTouch(int action, int pointerId, float x, float y);
    private static native void nativeLifecycle(int state);

    /** Channel type for the ad bridge; a host activity overrides it. 0 = no ads. */
    public int getGGtype() { return 0; }
    /** Language code; 1 Chinese, 2 English. A host activity overrides it. */
    public int getLanguageType() { return 2; }

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        SurfaceView view = new SurfaceView(this);
        view.setOnTouchListener(this::forwardTouch);
        setContentView(view);
        File content = new File(getFilesDir(), "content");
        try {
            unpack(getAssets(), "content", content);
        } catch (IOException e) {
            throw new IllegalStateException("content could not be unpacked", e);
        }
        nativeStart(this, content.getAbsolutePath(), getFilesDir().getAbsolutePath());
    }

    @Override
    protected void onResume() {
        super.onResume();
        nativeLifecycle(RESUMED);
    }

    @Override
    protected void onPause() {
        nativeLifecycle(PAUSED);
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        nativeLifecycle(DESTROYED);
        super.onDestroy();
    }

    private boolean forwardTouch(View v, MotionEvent e) {
        final int action = e.getActionMasked();
        if (action == MotionEvent.ACTION_MOVE) {
            for (int i = 0; i < e.getPointerCount(); ++i)
                nativeTouch(action, e.getPointerId(i), e.getX(i), e.getY(i));
        } else {
            final int i = e.getActionIndex();
            nativeTouch(action, e.getPointerId(i), e.getX(i), e.getY(i));
        }
        return true;
    }

    // Copies the asset tree below `path` into `target`; the engine reads plain files.
    private static void unpack(AssetManager assets, String path, File target) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            target.getParentFile().mkdirs();
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
            }
            return;
        }
        target.mkdirs();
        for (String child : children)
            unpack(assets, path + "/" + child, new File(target, child));
    }
}
