package com.game.common;

import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the publisher's host class in tests of the native bridge: every static method
 * of the host table records "method arg|arg" (the form the game prints host calls in), and an
 * instance plays the activity that answers the int calls.
 */
public final class TestHost {
    private static final List<String> calls = new ArrayList<>();
    private static volatile boolean recording = true;
    private static long count;
    private static String lastText = "";

    private final int ggtype;
    private final int languageType;

    public TestHost(int ggtype, int languageType) {
        this.ggtype = ggtype;
        this.languageType = languageType;
    }

    public int getGGtype() { return ggtype; }
    public int getLanguageType() { return languageType; }
    public int failingInt() { throw new IllegalStateException("activity refused"); }

    // ---- what the tests read back ----

    public static synchronized int callCount() { return calls.size(); }
    public static synchronized String call(int i) { return calls.get(i); }
    public static synchronized long totalCalls() { return count; }
    public static synchronized void reset() { calls.clear(); count = 0; lastText = ""; recording = true; }
    /** From now until reset, calls are only counted, so that many of them keep the heap flat. */
    public static void countOnly() { recording = false; }
    /** The UTF-16 code units of the last String argument, as hex, e.g. "94a5 5319". */
    public static synchronized String lastCodeUnits() {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < lastText.length(); ++i) {
            if (i > 0) sb.append(' ');
            sb.append(String.format("%04x", (int) lastText.charAt(i)));
        }
        return sb.toString();
    }

    private static synchronized void record(String method, Object... args) {
        ++count;
        for (Object a : args) if (a instanceof String) lastText = (String) a;
        if (!recording) return;
        StringBuilder sb = new StringBuilder(method);
        for (int i = 0; i < args.length; ++i) sb.append(i == 0 ? " " : "|").append(args[i]);
        calls.add(sb.toString());
    }

    // ---- the host table ----

    public static void showBanner() { record("showBanner"); }
    public static void hideBanner() { record("hideBanner"); }
    public static void showInsert() { record("showInsert"); }
    public static void showInsertIdIndex(int index) { record("showInsertIdIndex", index); }
    public static void showInsertId(String id) { record("showInsertId", id); }
    public static void showInsertSzie(int size) { record("showInsertSzie", size); }
    public static void FullScreenVideo() { record("FullScreenVideo"); }
    public static void showVideo() { record("showVideo"); }
    public static void showNative(int x, int y, int size) { record("showNative", x, y, size); }
    public static void hideNative() { record("hideNative"); }
    public static void showNativeImage_self() { record("showNativeImage_self"); }
    public static void showNativeImage_selfId(String posid, String adRect, String buttonRect, int index) {
        record("showNativeImage_selfId", posid, adRect, buttonRect, index);
    }
    public static void nativeImageBtnClicked_self() { record("nativeImageBtnClicked_self"); }
    public static void onEvent(String event) { record("onEvent", event); }
    public static void enterLumoGameCenter() { record("enterLumoGameCenter"); }
    public static void yszc() { record("yszc"); }
    public static void more() { record("more"); }
    public static void slts(int age, String content) { record("slts", age, content); }
    public static void exitGame() { record("exitGame"); }
    public static void androidToast(String text) { record("androidToast", text); }

    // ---- faults and callbacks ----

    public static void failing() { throw new IllegalStateException("host refused"); }

    /** Sends the strings the bridge must carry intact, plus a lone surrogate it must replace. */
    public static void sendSamples() {
        String[] samples = {"\u94a5\u5319: 6", "\uD83D\uDE00 grin", "a\u0000b", "x\uD800y", "end\uDC00", ""};
        for (String s : samples) GameBridge.sendMessage("ADManager", "onText", s);
        GameBridge.sendMessage("ADManager", "onText", null);
    }

    /** Passes null where a name belongs; the bridge must refuse with an exception. */
    public static String sendNullObject() {
        try {
            GameBridge.sendMessage(null, "onText", "x");
            return "accepted";
        } catch (IllegalArgumentException e) {
            return e.getMessage();
        }
    }

    /** `threads` threads at once, each sending "t:i" for i in 0..perThread-1 in order. */
    public static void sendFromThreads(int threads, int perThread) throws InterruptedException {
        Thread[] all = new Thread[threads];
        final java.util.concurrent.CountDownLatch go = new java.util.concurrent.CountDownLatch(1);
        for (int t = 0; t < threads; ++t) {
            final int id = t;
            all[t] = new Thread(() -> {
                try { go.await(); } catch (InterruptedException e) { return; }
                for (int i = 0; i < perThread; ++i) GameBridge.sendMessage("ADManager", "onThread", id + ":" + i);
            });
            all[t].start();
        }
        go.countDown();
        for (Thread t : all) t.join();
    }

    /** Heap still in use after collections: leaked local references keep their objects here. */
    public static int retainedHeapKiB() {
        Runtime r = Runtime.getRuntime();
        for (int i = 0; i < 3; ++i) System.gc();
        return (int) ((r.totalMemory() - r.freeMemory()) / 1024);
    }

    public static int liveThreads() { return Thread.getAllStackTraces().size(); }
}
