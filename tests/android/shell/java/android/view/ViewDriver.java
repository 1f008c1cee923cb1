package android.view;

import java.util.ArrayList;
import java.util.List;

/** The window system's side of views, for the test's activity manager and its touches. */
public final class ViewDriver {
    private ViewDriver() {}

    public static void createSurface(SurfaceView v, int width, int height) {
        v.width = width;
        v.height = height;
        v.surface = new Surface(width, height);
        for (SurfaceHolder.Callback c : callbacks(v)) {
            c.surfaceCreated(v.getHolder());
            c.surfaceChanged(v.getHolder(), 1 /* PixelFormat.RGBA_8888 */, width, height);
        }
    }

    public static void destroySurface(SurfaceView v) {
        if (v.surface == null) return;
        for (SurfaceHolder.Callback c : callbacks(v)) c.surfaceDestroyed(v.getHolder());
        v.surface.release();
        v.surface = null;
    }

    /** The window goes under the app with no callback first, as a crashed compositor's does. */
    public static void loseSurface(SurfaceView v) {
        if (v.surface != null) v.surface.valid = false;
    }

    /** What the platform's input dispatch does with a touch on this view. */
    public static boolean touch(View v, MotionEvent e) { return v.dispatchTouchEvent(e); }

    private static List<SurfaceHolder.Callback> callbacks(SurfaceView v) {
        synchronized (v.callbacks) {
            return new ArrayList<>(v.callbacks);
        }
    }
}
