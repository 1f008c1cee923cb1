package android.util;

/** The platform log, as lines "L/tag: message" on standard error. */
public final class Log {
    public static final int VERBOSE = 2, DEBUG = 3, INFO = 4, WARN = 5, ERROR = 6, ASSERT = 7;

    private Log() {}

    public static int v(String tag, String msg) { return println(VERBOSE, tag, msg); }
    public static int d(String tag, String msg) { return println(DEBUG, tag, msg); }
    public static int i(String tag, String msg) { return println(INFO, tag, msg); }
    public static int w(String tag, String msg) { return println(WARN, tag, msg); }
    public static int e(String tag, String msg) { return println(ERROR, tag, msg); }
    public static int e(String tag, String msg, Throwable tr) {
        return println(ERROR, tag, msg + (tr == null ? "" : ": " + tr));
    }

    public static int println(int priority, String tag, String msg) {
        final String letters = "??VDIWEA";
        final char level = priority >= 0 && priority < letters.length() ? letters.charAt(priority) : '?';
        final String line = level + "/" + tag + ": " + msg;
        System.err.println(line);
        return line.length();
    }
}
