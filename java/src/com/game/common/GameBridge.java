package com.game.common;

/**
 * The game's side of the host bridge. The host answers the game by sending a message to a
 * scene object by name ("ADManager"), naming one of its public methods, with one string.
 *
 * <p>Safe to call from any thread: the native side queues the message and the game delivers it
 * on its own thread between frames, in arrival order. The native library registers this
 * method when it loads; calling it before that throws UnsatisfiedLinkError.
 */
public final class GameBridge {
    private GameBridge() {}

    /** Object and method must not be null; a null arg is sent as the empty string. */
    public static native void sendMessage(String object, String method, String arg);
}
