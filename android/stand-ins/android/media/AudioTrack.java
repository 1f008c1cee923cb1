package android.media;

import java.util.ArrayList;
import java.util.List;

/**
 * A PCM output stream. The stand-in plays nothing: it keeps every sample written while playing,
 * so a test can read back what the mixer made. write() blocks like the platform's does once
 * its buffer is full, here by at most the time the written samples would take to play.
 */
public class AudioTrack {
    public static final int STATE_UNINITIALIZED = 0;
    public static final int STATE_INITIALIZED = 1;
    public static final int PLAYSTATE_STOPPED = 1;
    public static final int PLAYSTATE_PAUSED = 2;
    public static final int PLAYSTATE_PLAYING = 3;
    public static final int MODE_STATIC = 0;
    public static final int MODE_STREAM = 1;
    public static final int ERROR = -1;
    public static final int ERROR_BAD_VALUE = -2;
    public static final int ERROR_INVALID_OPERATION = -3;

    // Every track made in this process, for the tests in this package.
    static final List<AudioTrack> made = new ArrayList<>();

    final int sampleRate, channelConfig, bufferSizeInBytes;
    int playState = PLAYSTATE_STOPPED;
    int state = STATE_INITIALIZED;
    final List<short[]> written = new ArrayList<>();
    long writtenWhilePaused;

    /** Deprecated on the platform since API 26 in favour of the builder; still there. */
    @Deprecated
    public AudioTrack(int streamType, int sampleRateInHz, int channelConfig, int audioFormat,
                      int bufferSizeInBytes, int mode) throws IllegalArgumentException {
        if (audioFormat != AudioFormat.ENCODING_PCM_16BIT || mode != MODE_STREAM || sampleRateInHz < 4000
                || sampleRateInHz > 192000 || bufferSizeInBytes <= 0)
            throw new IllegalArgumentException("stand-in AudioTrack: 16-bit PCM streams only");
        this.sampleRate = sampleRateInHz;
        this.channelConfig = channelConfig;
        this.bufferSizeInBytes = bufferSizeInBytes;
        synchronized (made) {
            made.add(this);
        }
    }

    public static int getMinBufferSize(int sampleRateInHz, int channelConfig, int audioFormat) {
        if (audioFormat != AudioFormat.ENCODING_PCM_16BIT) return ERROR_BAD_VALUE;
        final int channels = channelConfig == AudioFormat.CHANNEL_OUT_STEREO ? 2 : 1;
        return sampleRateInHz / 50 * channels * 2;  // 20 ms
    }

    public int getState() { return state; }
    public synchronized int getPlayState() { return playState; }
    public int getSampleRate() { return sampleRate; }

    public synchronized void play() throws IllegalStateException {
        if (state != STATE_INITIALIZED) throw new IllegalStateException("play() on a released track");
        playState = PLAYSTATE_PLAYING;
        notifyAll();
    }
    public synchronized void pause() { playState = PLAYSTATE_PAUSED; }
    public synchronized void stop() { playState = PLAYSTATE_STOPPED; notifyAll(); }
    public synchronized void flush() {}
    public synchronized void release() { state = STATE_UNINITIALIZED; playState = PLAYSTATE_STOPPED; notifyAll(); }

    public int write(short[] audioData, int offsetInShorts, int sizeInShorts) {
        if (audioData == null || offsetInShorts < 0 || sizeInShorts < 0 || offsetInShorts + sizeInShorts > audioData.length)
            return ERROR_BAD_VALUE;
        synchronized (this) {
            if (state != STATE_INITIALIZED) return ERROR_INVALID_OPERATION;
            short[] copy = new short[sizeInShorts];
            System.arraycopy(audioData, offsetInShorts, copy, 0, sizeInShorts);
            if (playState == PLAYSTATE_PLAYING) written.add(copy);
            else writtenWhilePaused += sizeInShorts;
        }
        // A real track takes samples at the rate they play; without that a writer would spin.
        final int channels = channelConfig == AudioFormat.CHANNEL_OUT_STEREO ? 2 : 1;
        final long micros = 1_000_000L * sizeInShorts / channels / sampleRate;
        try {
            Thread.sleep(micros / 1000, (int) (micros % 1000) * 1000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        return sizeInShorts;
    }
}
