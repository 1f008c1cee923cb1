package android.view;

/**
 * A drawing surface. Native code takes its window (on the platform with
 * ANativeWindow_fromSurface). The stand-in carries the size it was made with, which the
 * desktop build's window seam reads by its fields.
 */
public class Surface {
    // Read by the desktop window seam through JNI; written by the framework stand-in.
    int width, height;
    boolean valid = true;

    Surface(int width, int height) {
        this.width = width;
        this.height = height;
    }

    public boolean isValid() { return valid; }
    public void release() { valid = false; }
}
