package com.game.common;

import android.app.ActivityDriver;
import android.media.AudioTrack;
import android.media.AudioTrackRecord;
import android.view.MotionEvent;
import android.view.SurfaceView;
import android.view.View;
import android.view.ViewDriver;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;

/**
 * The Android shell on a desktop JVM: the real GameActivity and libgrimby.so, driven as a phone
 * drives them (lifecycle, surfaces, multi-touch), checked through the platform log, the files
 * the app leaves and the desktop library's probe. The steps run in order in one process, as one
 * app's life does; each step says what it shows.
 */
public final class ShellTest {
    private static final List<String> log = new ArrayList<>();
    private static final List<String> failures = new ArrayList<>();
    private static File appDir, assets;

    public static void main(String[] args) throws Exception {
        captureLog();
        File work = new File(System.getProperty("grimby.test.work"));
        deleteTree(work);
        appDir = new File(work, "app");
        assets = new File(System.getProperty("android.standin.assets"));
        System.setProperty("android.standin.files", appDir.getPath());
        System.setProperty("android.standin.versionCode", "7");

        step("the manifest keeps the activity through every configuration change, with an icon", ShellTest::manifest);
        step("a failed unpack logs one line and leaves the activity, starting nothing", ShellTest::failedUnpack);
        PublisherActivity a = step("launch reaches the first frame, with the content unpacked once", ShellTest::launch);
        step("every host method is reached through GameActivity and the publisher's HostSdk", ShellTest::hostMethods);
        step("touches press the begin panel's buttons", ShellTest::throughTheBeginPanel);
        step("a drag on the left half moves the player, one on the right half turns the view", ShellTest::dragsMoveAndLook);
        step("two fingers move and look at once; ACTION_CANCEL lets go of both", ShellTest::twoFingers);
        step("the background: saved, the pause menu up, no frames and no wake-ups until resumed", () -> background(a));
        step("a surface lost mid-frame: one log line, frames wait for the next surface", () -> surfaceLost(a));
        PublisherActivity b = step("a configuration change recreates the activity into the running game", () -> recreate(a));
        PublisherActivity c = step("finish, then a relaunch in the same process starts a new game", () -> relaunch(b));
        PublisherActivity e = step("a content folder without scenes: one log line, no frames, a clean finish", () -> unplayableContent(c));
        step("the host's exit hand-shake saves, ends the game and finishes the activity", () -> exitHandShake(e));

        PrintStream out = System.out;
        if (failures.isEmpty()) {
            out.println("android shell: all steps passed");
            System.exit(0);
        }
        out.println("android shell: " + failures.size() + " step(s) failed");
        for (String f : failures) out.println("  " + f);
        System.out.println("---- platform log ----");
        synchronized (log) {
            for (String l : log) out.println(l);
        }
        System.exit(1);
    }

    // ---- the steps ----

    private static Void manifest() throws Exception {
        File file = new File(System.getProperty("grimby.test.manifest"));
        String xml = new String(Files.readAllBytes(file.toPath()), StandardCharsets.UTF_8);
        java.util.regex.Matcher m = java.util.regex.Pattern.compile("android:configChanges=\"([^\"]*)\"").matcher(xml);
        check(m.find(), "the activity declares the changes it handles");
        List<String> handled = Arrays.asList(m.group(1).split("\\|"));
        for (String change : new String[] {"orientation", "screenSize", "smallestScreenSize", "screenLayout", "density",
                                           "keyboard", "keyboardHidden", "navigation", "uiMode", "locale",
                                           "layoutDirection", "fontScale", "mcc", "mnc"})
            check(handled.contains(change), "configChanges covers " + change);
        check(xml.contains("android:icon=\"@mipmap/ic_launcher\""), "the application has an icon");
        for (String density : new String[] {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"})
            check(new File(file.getParentFile(), "res/mipmap-" + density + "/ic_launcher.png").isFile(),
                    "the icon is drawn for " + density);
        return null;
    }

    private static Void failedUnpack() throws Exception {
        File empty = new File(appDir.getParentFile(), "no-assets");
        empty.mkdirs();
        System.setProperty("android.standin.assets", empty.getPath());
        File save = new File(appDir, "files/playerstats.grimby");
        save.getParentFile().mkdirs();
        byte[] before = {3, 0, 0, 0, 1, 0, 0, 0};  // three wins and one from the winter map
        Files.write(save.toPath(), before);
        final int mark = logSize();
        PublisherActivity a = ActivityDriver.launch(PublisherActivity.class);
        check(a.isFinishing(), "the activity finishes itself");
        check(countSince(mark, "E/grimby: content not unpacked") == 1, "one error line names the failed unpack");
        check(ShellProbe.counter("games") == 0, "no game started");
        check(!new File(appDir, "no_backup/content").exists(), "no half content folder is left");
        check(Arrays.equals(Files.readAllBytes(save.toPath()), before), "the save file is untouched");
        ActivityDriver.finish(a);
        System.setProperty("android.standin.assets", assets.getPath());
        return null;
    }

    private static PublisherActivity launch() throws Exception {
        PublisherActivity a = ActivityDriver.launch(PublisherActivity.class);
        ShellProbe.awaitFrames(1);
        check(logHas("I/grimby: first frame drawn"), "the first frame is logged");
        check(logHas("I/grimby: drawing with OpenGL ES"), "drawing goes through the renderer's GLES path");
        check("0".equals(ShellProbe.query("scene")), "the start-up scene runs");
        File content = new File(appDir, "no_backup/content");
        check(new File(content, "scenes/build.json").isFile(), "content lands in the no-backup folder");
        check(!new File(appDir, "files/content").exists(), "nothing of the content sits in the backed-up files folder");
        check(!new File(content, "test-assets").exists() && !new File(content, "host").exists(),
                "test fixtures and the desktop's simulated host do not ship");
        check(logHas("I/grimby: GAME DATA LOADED!"), "the save file from before is read");
        return a;
    }

    private static Void hostMethods() throws Exception {
        check(PublisherActivity.calls().contains("getGGtype"), "the bridge asked the publisher for the channel type");
        check(PublisherActivity.calls().contains("getLanguageType"), "and for the language");
        String[][] table = {
            {"showBanner", "showBanner"}, {"hideBanner", "hideBanner"}, {"showInsert", "showInsert"},
            {"showInsertIdIndex|i:2", "showInsertIdIndex 2"}, {"showInsertId|s:945733", "showInsertId 945733"},
            {"showInsertSzie|i:-1", "showInsertSzie -1"}, {"FullScreenVideo", "FullScreenVideo"},
            {"showVideo", "showVideo"}, {"showNative|i:10|i:-20|i:300", "showNative 10|-20|300"},
            {"hideNative", "hideNative"}, {"showNativeImage_self", "showNativeImage_self"},
            {"showNativeImage_selfId|s:pos 7|s:0,0,100,50|s:80,0,20,20|i:1", "showNativeImage_selfId pos 7|0,0,100,50|80,0,20,20|1"},
            {"nativeImageBtnClicked_self", "nativeImageBtnClicked_self"}, {"onEvent|s:关卡开始", "onEvent 关卡开始"},
            {"enterLumoGameCenter", "enterLumoGameCenter"}, {"yszc", "yszc"}, {"more", "more"},
            {"slts|i:16|s:适龄提示 16+", "slts 16|适龄提示 16+"}, {"exitGame", "exitGame"},
            {"androidToast|s:恭喜获得奖励", "androidToast 恭喜获得奖励"},
        };
        PublisherActivity.clear();
        for (String[] row : table) {
            String answer = ShellProbe.query("hostcall " + row[0]);
            check("ok".equals(answer), row[0] + " reaches the host: " + answer);
        }
        List<String> expected = new ArrayList<>();
        for (String[] row : table) expected.add(row[1]);
        check(PublisherActivity.calls().equals(expected), "the publisher saw every call with its arguments: " + PublisherActivity.calls());
        // The game's own path: a host message that makes the bridge call the host.
        PublisherActivity.clear();
        GameBridge.sendMessage("ADManager", "yszc", "");
        ShellProbe.runFrames(2);
        check(PublisherActivity.calls().contains("yszc"), "a message to ADManager comes back as a host call");
        // A host class without the method: one failure, the game goes on.
        String missing = ShellProbe.query("hostcall noSuchHostMethod|i:1");
        check(missing != null && missing.contains("NoSuchMethodError") && missing.contains("noSuchHostMethod"),
                "a missing host method is named: " + missing);
        long frames = ShellProbe.counter("frames");
        ShellProbe.runFrames(3);
        check(ShellProbe.counter("frames") >= frames + 3, "frames go on after it");
        return null;
    }

    private static View view() { return ActivityDriver.contentView(current); }
    private static PublisherActivity current;

    private static void tap(String path) throws Exception {
        ShellProbe.awaitAnswer("active " + path, "true");
        float[] c = ShellProbe.numbers("centre " + path);
        // Whatever lies over it for a while (the domestic build's start-up logo) goes first.
        final long end = System.currentTimeMillis() + ShellProbe.PATIENCE_MS;
        String hit;
        while (!(hit = String.valueOf(ShellProbe.query("hit " + c[0] + " " + c[1]))).startsWith(path)) {
            if (System.currentTimeMillis() > end) throw new AssertionError("a touch on " + path + " lands on " + hit);
            Thread.sleep(5);
        }
        touch(MotionEvent.ACTION_DOWN, 0, Touches.p(0, c[0], c[1]));
        ShellProbe.runFrames(1);
        touch(MotionEvent.ACTION_UP, 0, Touches.p(0, c[0], c[1]));
        ShellProbe.runFrames(2);
    }

    private static void touch(int action, int index, float[]... pointers) {
        check(ViewDriver.touch(view(), Touches.event(action, index, pointers)), "the view takes the touch");
    }

    private static Void throughTheBeginPanel() throws Exception {
        ShellProbe.awaitAnswer("scene", "1");
        // The reminder panel would come up after 20 s of play and hide the controls; how long
        // the steps below take is the machine's business, so it is moved out of their way.
        check("ok".equals(ShellProbe.query("set GAmeManger persistTime 100000")), "the reminder is put off");
        tap("Canvas/BeginPanel/Play");
        tap("Canvas/ContinuePanel/Continue");
        ShellProbe.awaitAnswer("active Canvas/Controls/Joystick", "true");
        ShellProbe.runFrames(130);  // the game sets the look sensitivity 2 s after the level starts
        check(AudioTrackRecord.sampleRate() == 48000, "the mixer streams to an AudioTrack at 48 kHz");
        check(AudioTrackRecord.audible() > 0, "and the level's sounds reach it (" + AudioTrackRecord.audible() + " of "
                + AudioTrackRecord.samples() + " samples audible)");
        return null;
    }

    private static float distance(float[] a, float[] b) {
        return (float) Math.hypot(a[0] - b[0], a[2] - b[2]);
    }

    private static float turn(float[] a, float[] b) {
        float d = Math.abs(a[3] - b[3]) % 360;
        return d > 180 ? 360 - d : d;
    }

    private static Void dragsMoveAndLook() throws Exception {
        float[] start = ShellProbe.numbers("player");
        touch(MotionEvent.ACTION_DOWN, 0, Touches.p(3, 250, 500));
        ShellProbe.runFrames(1);
        touch(MotionEvent.ACTION_MOVE, 0, Touches.p(3, 250, 380));  // push the stick forward
        ShellProbe.runFrames(40);
        float[] moved = ShellProbe.numbers("player");
        touch(MotionEvent.ACTION_UP, 0, Touches.p(3, 250, 380));
        check(distance(start, moved) > 0.5f, "the left-half drag walked the player " + distance(start, moved) + " m");
        check(turn(start, moved) < 1, "without turning the view (" + turn(start, moved) + "°)");

        ShellProbe.runFrames(20);  // come to rest
        float[] rest = ShellProbe.numbers("player");
        touch(MotionEvent.ACTION_DOWN, 0, Touches.p(4, 900, 360));
        ShellProbe.runFrames(1);
        for (int i = 1; i <= 20; ++i) {
            touch(MotionEvent.ACTION_MOVE, 0, Touches.p(4, 900 + 8 * i, 360));
            ShellProbe.runFrames(1);
        }
        touch(MotionEvent.ACTION_UP, 0, Touches.p(4, 1060, 360));
        ShellProbe.runFrames(2);
        float[] turned = ShellProbe.numbers("player");
        check(turn(rest, turned) > 5, "the right-half drag turned the view " + turn(rest, turned) + "°");
        check(distance(rest, turned) < 0.05f, "without moving the player (" + distance(rest, turned) + " m)");
        return null;
    }

    private static Void twoFingers() throws Exception {
        float[] start = ShellProbe.numbers("player");
        touch(MotionEvent.ACTION_DOWN, 0, Touches.p(0, 250, 500));
        touch(MotionEvent.ACTION_POINTER_DOWN, 1, Touches.p(0, 250, 500), Touches.p(1, 900, 360));
        ShellProbe.runFrames(1);
        for (int i = 1; i <= 30; ++i) {
            touch(MotionEvent.ACTION_MOVE, 0, Touches.p(0, 250, 380), Touches.p(1, 900 + 6 * i, 360));
            ShellProbe.runFrames(1);
        }
        float[] both = ShellProbe.numbers("player");
        check(distance(start, both) > 0.3f, "the left finger walked " + distance(start, both) + " m");
        check(turn(start, both) > 5, "while the right one turned " + turn(start, both) + "°");

        touch(MotionEvent.ACTION_CANCEL, 0, Touches.p(0, 250, 380), Touches.p(1, 1080, 360));
        ShellProbe.runFrames(20);  // come to rest
        float[] a = ShellProbe.numbers("player");
        ShellProbe.runFrames(20);
        float[] b = ShellProbe.numbers("player");
        check(distance(a, b) < 0.01f, "after the cancel nothing walks on (" + distance(a, b) + " m)");
        check(turn(a, b) < 0.1f, "or turns on (" + turn(a, b) + "°)");
        // A new gesture starts clean: the cancelled ids are free again.
        touch(MotionEvent.ACTION_DOWN, 0, Touches.p(1, 250, 500));
        touch(MotionEvent.ACTION_UP, 0, Touches.p(1, 250, 500));
        return null;
    }

    private static Void background(PublisherActivity a) throws Exception {
        check("false".equals(ShellProbe.query("active Canvas/PauseMenu")), "the pause menu is closed while playing");
        File save = new File(appDir, "files/playerstats.grimby");
        save.delete();  // so that only the background can bring it back
        final int mark = logSize();
        ActivityDriver.background(a);
        check(countSince(mark, "I/grimby: GAME SAVED") == 1, "the game saved before onPause returned");
        check(save.isFile() && save.length() == 8, "the save file is on disk, 8 bytes");
        byte[] bytes = Files.readAllBytes(save.toPath());
        check(bytes[0] == 3 && bytes[4] == 1, "with the counters it had: " + Arrays.toString(bytes));
        final long frames = ShellProbe.counter("frames"), wakeups = ShellProbe.counter("wakeups");
        final long samples = AudioTrackRecord.samples();
        long attached = Thread.getAllStackTraces().keySet().stream().filter(t -> t.getName().equals("grimby-native")).count();
        check(attached >= 2, "the game's and the sound's threads are there to measure (" + attached + ")");
        final long cpu = nativeThreadsCpuNanos();
        Thread.sleep(300);
        final long used = nativeThreadsCpuNanos() - cpu;
        System.out.println("background: the game's threads used " + used / 1000 + " µs of CPU in 300 ms ("
                + cpu / 1_000_000 + " ms before it)");
        check(cpu > 0, "their CPU time can be read");
        check(used < 30_000_000L, "the game's threads use next to no CPU (" + used / 1000 + " µs)");
        check(AudioTrackRecord.playState() == AudioTrack.PLAYSTATE_PAUSED, "the sound's track is paused");
        check(AudioTrackRecord.samples() - samples <= 2 * 1024 * 2, "and takes no more than the block under way");
        check(AudioTrackRecord.writtenWhileNotPlaying() == 0, "nothing is written to the paused track");
        check(ShellProbe.counter("frames") == frames, "no frame ran in the background");
        check(ShellProbe.counter("wakeups") == wakeups, "the game thread slept throughout (no wake-ups)");
        touch(MotionEvent.ACTION_DOWN, 0, Touches.p(0, 250, 500));  // a stray touch wakes nothing
        check(ShellProbe.counter("wakeups") == wakeups, "a touch while paused does not wake it either");

        ActivityDriver.foreground(a);
        ShellProbe.awaitFrames(frames + 2);
        check("true".equals(ShellProbe.query("active Canvas/PauseMenu")), "the player returns to the pause menu");
        check(AudioTrackRecord.playState() == AudioTrack.PLAYSTATE_PLAYING, "and the sound plays again");
        String paused = ShellProbe.query("field PauseManager _isPaused");
        check("True".equals(paused), "with the game paused (_isPaused " + paused + ")");
        tap("Canvas/PauseMenu/Resume");
        check("false".equals(ShellProbe.query("active Canvas/PauseMenu")), "Resume closes it");
        check("true".equals(ShellProbe.query("active Canvas/Controls/Joystick")), "and gives the controls back");
        return null;
    }

    private static Void surfaceLost(PublisherActivity a) throws Exception {
        final int mark = logSize();
        SurfaceView view = (SurfaceView) ActivityDriver.contentView(a);
        ViewDriver.loseSurface(view);
        final long lost = ShellProbe.counter("surfacesLost");
        final long end = System.currentTimeMillis() + ShellProbe.PATIENCE_MS;
        while (ShellProbe.counter("surfacesLost") == lost && System.currentTimeMillis() < end) Thread.sleep(2);
        check(ShellProbe.counter("surfacesLost") == lost + 1, "the game saw the surface go");
        final long frames = ShellProbe.counter("frames");
        Thread.sleep(100);
        check(ShellProbe.counter("frames") == frames, "and draws no more frames on it");
        check(countSince(mark, "E/grimby: surface lost mid-frame (EGL_BAD_NATIVE_WINDOW)") == 1, "one log line says so");
        // The platform then tells of the old surface's end and hands over a new one.
        ViewDriver.destroySurface(view);
        ViewDriver.createSurface(view, ActivityDriver.WIDTH, ActivityDriver.HEIGHT);
        ShellProbe.awaitFrames(frames + 5);
        return null;
    }

    private static PublisherActivity recreate(PublisherActivity a) throws Exception {
        final long games = ShellProbe.counter("games"), frames = ShellProbe.counter("frames");
        final int mark = logSize();
        PublisherActivity b = ActivityDriver.recreate(a, PublisherActivity.class);
        current = b;
        ShellProbe.awaitFrames(frames + 5);
        check(ShellProbe.counter("games") == games, "no new game");
        check("1".equals(ShellProbe.query("scene")), "the level goes on");
        check(countSince(mark, "I/grimby: a recreated activity takes over the running game") == 1, "the take-over is logged");
        return b;
    }

    private static PublisherActivity relaunch(PublisherActivity b) throws Exception {
        File stamp = new File(appDir, "no_backup/content/" + ContentUnpacker.STAMP);
        final long stamped = stamp.lastModified();
        final long games = ShellProbe.counter("games");
        check("ok".equals(ShellProbe.query("spoil")), "the first game leaves an outcome and changed settings behind");
        final Map<String, String> before = statics();
        final int mark = logSize();
        ActivityDriver.finish(b);
        check(countSince(mark, "I/grimby: game ended") == 1, "finishing ends the game");
        Thread.sleep(20);  // a new copy would carry a later time
        PublisherActivity c = ActivityDriver.launch(PublisherActivity.class);
        current = c;
        ShellProbe.awaitFrames(1);
        check(ShellProbe.counter("games") == games + 1, "a second game started");
        check("0".equals(ShellProbe.query("scene")), "from the start-up scene");
        check(stamp.lastModified() == stamped, "the content was not unpacked again for the same version");
        check(countSince(mark, "I/grimby: GAME DATA LOADED!") > 0, "the new game reads the save");
        // As after a new process: no outcome, the flags at their start values, and the launch
        // settings applied again (the sensitivity back from 1 at its launch value, not 0) ...
        Map<String, String> after = statics();
        final long end = System.currentTimeMillis() + ShellProbe.PATIENCE_MS;
        while (!"6.50".equals(after.get("sens")) && System.currentTimeMillis() < end) {
            Thread.sleep(5);
            after = statics();
        }
        final String[][] fresh = {{"dead", "0"}, {"victory", "0"}, {"dev", "0"}, {"enemy", "1"}, {"bright", "0"},
                                  {"post", "0"}, {"splash", "0"}, {"sens", "6.50"}};
        for (String[] f : fresh) check(f[1].equals(after.get(f[0])), f[0] + " starts anew: " + after.get(f[0]));
        // ... while what the design counts per process goes on.
        check(Integer.parseInt(after.get("intime")) >= Integer.parseInt(before.get("intime")),
                "the count of panels opened goes on: " + before.get("intime") + " then " + after.get("intime"));
        check(after.get("hasshow").equals(before.get("hasshow")), "the loading object stays shown once per process");
        return c;
    }

    private static Map<String, String> statics() {
        Map<String, String> m = new java.util.HashMap<>();
        for (String pair : ShellProbe.query("statics").split(" ")) {
            String[] kv = pair.split("=", 2);
            m.put(kv[0], kv[1]);
        }
        return m;
    }

    private static Void exitHandShake(PublisherActivity e) throws Exception {
        final int mark = logSize();
        GameBridge.sendMessage("ADManager", "kestraExitGame", "");
        final long end = System.currentTimeMillis() + ShellProbe.PATIENCE_MS;
        while (countSince(mark, "I/grimby: game ended") == 0 && System.currentTimeMillis() < end) Thread.sleep(5);
        check(countSince(mark, "I/grimby: the game asked to quit") == 1, "the game quit by itself");
        check(countSince(mark, "I/grimby: GAME SAVED") > 0, "having saved");
        check(ActivityDriver.runPosted(e) == 1 && e.isFinishing(), "and the activity was asked to finish on the UI thread");
        ActivityDriver.finish(e);
        check(countSince(mark, "I/grimby: game ended") == 1, "the game ended once");
        return null;
    }

    private static PublisherActivity unplayableContent(PublisherActivity c) throws Exception {
        ActivityDriver.finish(c);
        File content = new File(appDir, "no_backup/content");
        new File(content, "scenes/build.json").delete();
        File save = new File(appDir, "files/playerstats.grimby");
        byte[] before = Files.readAllBytes(save.toPath());
        final int mark = logSize();
        final long games = ShellProbe.counter("games");
        PublisherActivity d = ActivityDriver.launch(PublisherActivity.class);
        final long end = System.currentTimeMillis() + ShellProbe.PATIENCE_MS;
        while (countSince(mark, "E/grimby: the game cannot start") == 0 && System.currentTimeMillis() < end) Thread.sleep(5);
        check(ShellProbe.counter("games") == games + 1, "the game thread started");
        check(countSince(mark, "E/grimby: the game cannot start: no playable content in") == 1, "one line says why it cannot play");
        Thread.sleep(100);
        check(ShellProbe.counter("frames") == 0, "no frames run");
        ActivityDriver.finish(d);
        check(countSince(mark, "I/grimby: game ended") == 1, "and it ends cleanly");
        check(Arrays.equals(Files.readAllBytes(save.toPath()), before), "the save is as it was");

        // The next version of the app unpacks its content anew, mending the folder.
        System.setProperty("android.standin.versionCode", "8");
        PublisherActivity e = ActivityDriver.launch(PublisherActivity.class);
        ShellProbe.awaitFrames(1);
        check(new File(content, "scenes/build.json").isFile(), "a new version unpacks again");
        return e;
    }

    // CPU time of the threads the native side attached (game, sound, downloads).
    private static long nativeThreadsCpuNanos() {
        java.lang.management.ThreadMXBean mx = java.lang.management.ManagementFactory.getThreadMXBean();
        long total = 0;
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals("grimby-native")) total += Math.max(0, mx.getThreadCpuTime(t.getId()));
        return total;
    }

    // ---- a small harness ----

    interface Step<T> {
        T run() throws Exception;
    }

    private static <T> T step(String name, Step<T> s) {
        final int before = failures.size();
        T result = null;
        try {
            result = s.run();
        } catch (Throwable t) {
            failures.add(name + ": " + t);
            t.printStackTrace(System.out);
        }
        if (result instanceof PublisherActivity) current = (PublisherActivity) result;
        System.out.println((failures.size() == before ? "PASS " : "FAIL ") + name);
        return result;
    }

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static void captureLog() {
        final PrintStream real = System.err;
        OutputStream tee = new OutputStream() {
            private final ByteArrayOutputStream line = new ByteArrayOutputStream();
            @Override public synchronized void write(int b) throws IOException {
                real.write(b);
                if (b == '\n') {
                    synchronized (log) {
                        log.add(line.toString(StandardCharsets.UTF_8));
                    }
                    line.reset();
                } else {
                    line.write(b);
                }
            }
        };
        System.setErr(new PrintStream(tee, true, StandardCharsets.UTF_8));
    }

    private static int logSize() {
        synchronized (log) {
            return log.size();
        }
    }

    private static boolean logHas(String text) { return countSince(0, text) > 0; }

    private static int countSince(int mark, String text) {
        int n = 0;
        synchronized (log) {
            for (int i = mark; i < log.size(); ++i)
                if (log.get(i).contains(text)) ++n;
        }
        return n;
    }

    private static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null)
            for (File c : children) deleteTree(c);
        f.delete();
    }
}
