package android.content;

import android.content.pm.PackageManager;
import android.content.res.AssetManager;

import java.io.File;

/** The part of the platform's Context the app uses. */
public abstract class Context {
    public Context() {}

    public abstract AssetManager getAssets();
    public abstract PackageManager getPackageManager();
    public abstract String getPackageName();
    public abstract File getFilesDir();
    public abstract File getNoBackupFilesDir();
    public abstract File getCacheDir();
}
