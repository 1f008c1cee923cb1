package com.game.common;

/**
 * Questions to the running game, answered by the desktop build of the native library (the
 * phone's has no such natives). Waits are bounded only to turn a hang into a failure; no test
 * reads anything from how long something took.
 */
final class ShellProbe {
    private ShellProbe() {}

    /** "frames" (of the current game), "wakeups" (of the game thread), "games", "surfacesLost". */
    static native long counter(String name);
    /** Answered after the next frame; null when none ran within five seconds. */
    static native String query(String question);

    static final long PATIENCE_MS = 30_000;

    /** Waits until the current game has run at least n frames. */
    static void awaitFrames(long n) throws InterruptedException {
        final long end = System.currentTimeMillis() + PATIENCE_MS;
        while (counter("frames") < n) {
            if (System.currentTimeMillis() > end) throw new AssertionError("no frame " + n + " (at " + counter("frames") + ")");
            Thread.sleep(2);
        }
    }

    /** Waits for `more` frames after the ones run so far. */
    static void runFrames(long more) throws InterruptedException { awaitFrames(counter("frames") + more); }

    /** Waits until the question has that answer. */
    static void awaitAnswer(String question, String expected) throws InterruptedException {
        final long end = System.currentTimeMillis() + PATIENCE_MS;
        String got;
        while (!expected.equals(got = query(question))) {
            if (System.currentTimeMillis() > end)
                throw new AssertionError(question + ": expected " + expected + ", still " + got);
            Thread.sleep(5);
        }
    }

    static float[] numbers(String question) {
        String a = query(question);
        if (a == null || a.equals("none")) throw new AssertionError(question + ": no answer (" + a + ")");
        String[] parts = a.trim().split(" +");
        float[] out = new float[parts.length];
        for (int i = 0; i < parts.length; ++i) out[i] = Float.parseFloat(parts[i]);
        return out;
    }
}
