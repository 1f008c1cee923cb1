package android.view;

/** A touch event: one action and the position of every pointer down at that moment. */
public final class MotionEvent {
    public static final int ACTION_MASK = 0xff;
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_OUTSIDE = 4;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;
    public static final int ACTION_POINTER_INDEX_MASK = 0xff00;
    public static final int ACTION_POINTER_INDEX_SHIFT = 8;

    public static final class PointerProperties {
        public int id;
        public int toolType;
        public PointerProperties() {}
    }

    public static final class PointerCoords {
        public float x;
        public float y;
        public float pressure;
        public float size;
        public PointerCoords() {}
    }

    private long downTime, eventTime;
    private int action;
    private int[] ids;
    private float[] xs, ys;

    private MotionEvent() {}

    public static MotionEvent obtain(long downTime, long eventTime, int action, float x, float y, int metaState) {
        MotionEvent e = new MotionEvent();
        e.downTime = downTime;
        e.eventTime = eventTime;
        e.action = action;
        e.ids = new int[] {0};
        e.xs = new float[] {x};
        e.ys = new float[] {y};
        return e;
    }

    public static MotionEvent obtain(long downTime, long eventTime, int action, int pointerCount,
                                     PointerProperties[] pointerProperties, PointerCoords[] pointerCoords,
                                     int metaState, int buttonState, float xPrecision, float yPrecision,
                                     int deviceId, int edgeFlags, int source, int flags) {
        if (pointerCount < 1) throw new IllegalArgumentException("pointerCount must be at least 1");
        MotionEvent e = new MotionEvent();
        e.downTime = downTime;
        e.eventTime = eventTime;
        e.action = action;
        e.ids = new int[pointerCount];
        e.xs = new float[pointerCount];
        e.ys = new float[pointerCount];
        for (int i = 0; i < pointerCount; ++i) {
            e.ids[i] = pointerProperties[i].id;
            e.xs[i] = pointerCoords[i].x;
            e.ys[i] = pointerCoords[i].y;
        }
        return e;
    }

    public void recycle() {}

    public int getAction() { return action; }
    public int getActionMasked() { return action & ACTION_MASK; }
    public int getActionIndex() { return (action & ACTION_POINTER_INDEX_MASK) >> ACTION_POINTER_INDEX_SHIFT; }
    public long getDownTime() { return downTime; }
    public long getEventTime() { return eventTime; }
    public int getPointerCount() { return ids.length; }
    public int getPointerId(int pointerIndex) { return ids[pointerIndex]; }
    public float getX() { return xs[0]; }
    public float getY() { return ys[0]; }
    public float getX(int pointerIndex) { return xs[pointerIndex]; }
    public float getY(int pointerIndex) { return ys[pointerIndex]; }
}
