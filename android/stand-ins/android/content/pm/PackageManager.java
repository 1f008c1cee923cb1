package android.content.pm;

/** Only the package's own information, from android.standin.versionCode and .lastUpdateTime. */
public abstract class PackageManager {
    public static class NameNotFoundException extends Exception {
        private static final long serialVersionUID = 1L;
        public NameNotFoundException() {}
        public NameNotFoundException(String name) { super(name); }
    }

    public PackageManager() {}

    public abstract PackageInfo getPackageInfo(String packageName, int flags) throws NameNotFoundException;
}
