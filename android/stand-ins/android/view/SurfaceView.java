package android.view;

import android.content.Context;

import java.util.ArrayList;
import java.util.List;

/** A view with its own surface; the framework stand-in creates and destroys it. */
public class SurfaceView extends View {
    final List<SurfaceHolder.Callback> callbacks = new ArrayList<>();
    Surface surface;

    private final SurfaceHolder holder = new SurfaceHolder() {
        @Override public void addCallback(SurfaceHolder.Callback c) { synchronized (callbacks) { callbacks.add(c); } }
        @Override public void removeCallback(SurfaceHolder.Callback c) { synchronized (callbacks) { callbacks.remove(c); } }
        @Override public Surface getSurface() { return surface; }
    };

    public SurfaceView(Context context) { super(context); }

    public SurfaceHolder getHolder() { return holder; }
}
