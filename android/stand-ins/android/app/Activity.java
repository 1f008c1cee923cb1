package android.app;

import android.os.Bundle;
import android.view.ContextThemeWrapper;
import android.view.View;

import java.util.ArrayDeque;

/**
 * An activity. The platform calls the lifecycle methods on the main thread; in the desktop
 * test a framework stand-in in this package does, on the thread that made the activity.
 */
public class Activity extends ContextThemeWrapper {
    // Read and written by the framework stand-in of the tests, as the platform's own code does.
    final Thread uiThread = Thread.currentThread();
    final ArrayDeque<Runnable> posted = new ArrayDeque<>();
    View contentView;
    boolean finishing;
    boolean changingConfigurations;

    public Activity() {}

    protected void onCreate(Bundle savedInstanceState) {}
    protected void onStart() {}
    protected void onResume() {}
    protected void onPause() {}
    protected void onStop() {}
    protected void onDestroy() {}

    public void setContentView(View view) { contentView = view; }

    public void finish() { finishing = true; }
    public boolean isFinishing() { return finishing; }
    public boolean isChangingConfigurations() { return changingConfigurations; }

    public void onBackPressed() { finish(); }

    public final void runOnUiThread(Runnable action) {
        if (Thread.currentThread() == uiThread) {
            action.run();
            return;
        }
        synchronized (posted) {
            posted.add(action);
        }
    }
}
