package android.view;

import android.content.Context;

/** A view: size, touch listener, keep-screen-on. */
public class View {
    public interface OnTouchListener {
        boolean onTouch(View v, MotionEvent event);
    }

    // Set by the framework stand-in when it lays the view out.
    int width, height;
    OnTouchListener touchListener;
    boolean keepScreenOn;
    private final Context context;

    public View(Context context) { this.context = context; }

    public final Context getContext() { return context; }
    public final int getWidth() { return width; }
    public final int getHeight() { return height; }
    public void setOnTouchListener(OnTouchListener l) { touchListener = l; }
    public void setKeepScreenOn(boolean keepScreenOn) { this.keepScreenOn = keepScreenOn; }
    public boolean getKeepScreenOn() { return keepScreenOn; }

    /** Without a listener that takes it, a view does nothing with a touch. */
    public boolean dispatchTouchEvent(MotionEvent event) {
        return touchListener != null && touchListener.onTouch(this, event);
    }
}
