package android.content.res;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.util.Arrays;

/** The APK's assets/ tree, read from the folder named by android.standin.assets. */
public final class AssetManager {
    private final File root;

    // Not public on the platform either; the Context stand-in makes one by reflection.
    private AssetManager() {
        String path = System.getProperty("android.standin.assets");
        root = path == null ? null : new File(path);
    }

    /** The names below path, sorted; an empty array for a file or a missing path (as the platform does). */
    public String[] list(String path) throws IOException {
        if (root == null) return new String[0];
        String[] names = new File(root, path).list();
        if (names == null) return new String[0];
        Arrays.sort(names);
        return names;
    }

    public InputStream open(String fileName) throws IOException {
        if (root == null) throw new FileNotFoundException(fileName);
        File f = new File(root, fileName);
        if (!f.isFile()) throw new FileNotFoundException(fileName);
        return new FileInputStream(f);
    }
}
