package android.content;

import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;

import java.io.File;
import java.lang.reflect.Constructor;

/**
 * The app's context. The stand-in answers from system properties (see the stand-ins' README)
 * instead of wrapping a base context.
 */
public class ContextWrapper extends Context {
    private static final String PACKAGE = "com.game.grimby";
    private AssetManager assets;

    public ContextWrapper(Context base) {}

    private static File appDir(String child) {
        String root = System.getProperty("android.standin.files",
                new File(System.getProperty("java.io.tmpdir"), "standin-app").getPath());
        File dir = new File(root, child);
        dir.mkdirs();  // the platform creates these folders on first use
        return dir;
    }

    @Override
    public synchronized AssetManager getAssets() {
        if (assets == null) {
            try {
                Constructor<AssetManager> c = AssetManager.class.getDeclaredConstructor();
                c.setAccessible(true);
                assets = c.newInstance();
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException("stand-in AssetManager", e);
            }
        }
        return assets;
    }

    @Override
    public PackageManager getPackageManager() {
        return new PackageManager() {
            @Override
            @SuppressWarnings("deprecation")
            public PackageInfo getPackageInfo(String packageName, int flags) throws NameNotFoundException {
                if (!PACKAGE.equals(packageName)) throw new NameNotFoundException(packageName);
                PackageInfo info = new PackageInfo();
                info.packageName = PACKAGE;
                info.versionCode = Integer.getInteger("android.standin.versionCode", 1);
                info.versionName = String.valueOf(info.versionCode);
                info.lastUpdateTime = Long.getLong("android.standin.lastUpdateTime", 0L);
                info.firstInstallTime = info.lastUpdateTime;
                return info;
            }
        };
    }

    @Override public String getPackageName() { return PACKAGE; }
    @Override public File getFilesDir() { return appDir("files"); }
    @Override public File getNoBackupFilesDir() { return appDir("no_backup"); }
    @Override public File getCacheDir() { return appDir("cache"); }
}
