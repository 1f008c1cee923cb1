package android.app;

import android.view.SurfaceView;
import android.view.View;
import android.view.ViewDriver;

import java.util.ArrayList;
import java.util.List;

/**
 * The test's stand-in for the platform's activity manager: it makes activities and moves them
 * through their lifecycle in the order a phone does, with the surface coming and going where a
 * phone's window does. Everything runs on the calling thread, the test's UI thread.
 */
public final class ActivityDriver {
    public static final int WIDTH = 1280, HEIGHT = 720;

    private ActivityDriver() {}

    /** Created, started, resumed, and its window shown. */
    public static <T extends Activity> T launch(Class<T> type) throws ReflectiveOperationException {
        T a = type.getDeclaredConstructor().newInstance();
        a.onCreate(null);
        if (a.isFinishing()) return a;  // it gave up in onCreate; the platform destroys it
        a.onStart();
        a.onResume();
        showWindow(a);
        return a;
    }

    /** Home button: paused, window hidden, stopped. */
    public static void background(Activity a) {
        a.onPause();
        hideWindow(a);
        a.onStop();
    }

    /** Back to it: started, resumed, window shown again. */
    public static void foreground(Activity a) {
        a.onStart();
        a.onResume();
        showWindow(a);
    }

    /** Back button or finish(): the activity ends. */
    public static void finish(Activity a) {
        a.finish();
        end(a);
    }

    /** A configuration change the activity does not handle: destroyed and made anew. */
    public static <T extends Activity> T recreate(T a, Class<T> type) throws ReflectiveOperationException {
        a.changingConfigurations = true;
        end(a);
        return launch(type);
    }

    private static void end(Activity a) {
        if (!a.finishing && !a.changingConfigurations) throw new IllegalStateException("nothing ends this activity");
        a.onPause();
        hideWindow(a);
        a.onStop();
        a.onDestroy();
    }

    public static View contentView(Activity a) { return a.contentView; }

    /** Runs what other threads posted with runOnUiThread. */
    public static int runPosted(Activity a) {
        List<Runnable> work;
        synchronized (a.posted) {
            work = new ArrayList<>(a.posted);
            a.posted.clear();
        }
        for (Runnable r : work) r.run();
        return work.size();
    }

    private static void showWindow(Activity a) {
        if (a.contentView instanceof SurfaceView) ViewDriver.createSurface((SurfaceView) a.contentView, WIDTH, HEIGHT);
    }

    private static void hideWindow(Activity a) {
        if (a.contentView instanceof SurfaceView) ViewDriver.destroySurface((SurfaceView) a.contentView);
    }
}
