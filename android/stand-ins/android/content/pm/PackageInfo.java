package android.content.pm;

/** What the package says about itself. */
public class PackageInfo {
    public String packageName;
    public String versionName;
    /** Deprecated on the platform since API 28 in favour of getLongVersionCode(), still filled. */
    @Deprecated
    public int versionCode;
    public long firstInstallTime;
    public long lastUpdateTime;

    public PackageInfo() {}

    public long getLongVersionCode() { return versionCode & 0xffffffffL; }
}
