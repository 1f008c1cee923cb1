package com.game.common;

import android.view.MotionEvent;

/** Multi-touch events as the platform builds them: every pointer down, with the action's index. */
final class Touches {
    private Touches() {}

    /** pointers: {id, x, y} each; x, y in view pixels, origin top-left. */
    static MotionEvent event(int action, int actionIndex, float[]... pointers) {
        final int n = pointers.length;
        MotionEvent.PointerProperties[] props = new MotionEvent.PointerProperties[n];
        MotionEvent.PointerCoords[] coords = new MotionEvent.PointerCoords[n];
        for (int i = 0; i < n; ++i) {
            props[i] = new MotionEvent.PointerProperties();
            props[i].id = (int) pointers[i][0];
            coords[i] = new MotionEvent.PointerCoords();
            coords[i].x = pointers[i][1];
            coords[i].y = pointers[i][2];
        }
        final int withIndex = action | (actionIndex << MotionEvent.ACTION_POINTER_INDEX_SHIFT);
        return MotionEvent.obtain(0, 0, withIndex, n, props, coords, 0, 0, 1, 1, 0, 0, 0, 0);
    }

    static float[] p(int id, float x, float y) { return new float[] {id, x, y}; }
}
