package android.os;

/** Saved instance state. The app never stores anything in it. */
public final class Bundle {
    public Bundle() {}
}
