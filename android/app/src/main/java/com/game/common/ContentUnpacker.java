package com.game.common;

import android.content.Context;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.util.Log;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

/**
 * Puts the APK's "content" assets where the engine reads plain files: the app's no-backup
 * folder (content comes back with every install; only the save file, in the files folder, is
 * worth backing up). It is copied once per installed version: a folder whose stamp names this
 * version is used as it is. A new copy is made beside the old one and takes its place only when
 * complete, so a failed copy never leaves half a content folder to start from.
 */
final class ContentUnpacker {
    static final String ASSETS = "content";
    static final String STAMP = ".installed-version";

    private ContentUnpacker() {}

    /** The content folder, or null (with one log line) when there is none to play from. */
    static File unpack(Context context) {
        final File parent = context.getNoBackupFilesDir();
        final File target = new File(parent, "content");
        final File partial = new File(parent, "content.partial");
        final String version;
        try {
            version = versionOf(context);
        } catch (PackageManager.NameNotFoundException e) {
            Log.e(GameActivity.TAG, "content not unpacked: the package has no version (" + e.getMessage() + ")");
            return null;
        }
        if (version.equals(readStamp(target))) return target;
        try {
            deleteTree(partial);
            final AssetManager assets = context.getAssets();
            if (assets.list(ASSETS + "/scenes").length == 0)
                throw new IOException("the app carries no \"" + ASSETS + "/scenes\" assets");
            copyTree(assets, ASSETS, partial);
            writeStamp(partial, version);
            deleteTree(target);
            if (!partial.renameTo(target)) throw new IOException("cannot move " + partial + " to " + target);
            return target;
        } catch (IOException | RuntimeException e) {
            Log.e(GameActivity.TAG, "content not unpacked into " + target + ": " + e.getMessage());
            deleteTree(partial);
            return null;
        }
    }

    // The version code, and the install time so that a reinstall of the same code (a developer's
    // build) copies again too.
    @SuppressWarnings("deprecation")
    private static String versionOf(Context context) throws PackageManager.NameNotFoundException {
        PackageInfo info = context.getPackageManager().getPackageInfo(context.getPackageName(), 0);
        return info.versionCode + ":" + info.lastUpdateTime;
    }

    private static String readStamp(File dir) {
        try {
            return new String(Files.readAllBytes(new File(dir, STAMP).toPath()), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return null;
        }
    }

    private static void writeStamp(File dir, String version) throws IOException {
        try (OutputStream out = new FileOutputStream(new File(dir, STAMP))) {
            out.write(version.getBytes(StandardCharsets.UTF_8));
        }
    }

    // An asset path with no children is a file (the asset manager cannot tell empty folders apart).
    private static void copyTree(AssetManager assets, String path, File target) throws IOException {
        final String[] children = assets.list(path);
        if (children.length == 0) {
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
                final byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
            }
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) throw new IOException("cannot create " + target);
        for (String child : children) copyTree(assets, path + "/" + child, new File(target, child));
    }

    private static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null)
            for (File c : children) deleteTree(c);
        f.delete();
    }
}
