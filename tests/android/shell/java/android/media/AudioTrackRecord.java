package android.media;

/** What the app wrote to the stand-in AudioTracks, for the shell test. */
public final class AudioTrackRecord {
    private AudioTrackRecord() {}

    public static int tracks() {
        synchronized (AudioTrack.made) {
            return AudioTrack.made.size();
        }
    }

    private static AudioTrack last() {
        synchronized (AudioTrack.made) {
            return AudioTrack.made.isEmpty() ? null : AudioTrack.made.get(AudioTrack.made.size() - 1);
        }
    }

    /** Samples the newest track took while playing. */
    public static long samples() {
        AudioTrack t = last();
        if (t == null) return 0;
        synchronized (t) {
            long n = 0;
            for (short[] block : t.written) n += block.length;
            return n;
        }
    }

    /** Of those, the ones that are not silence. */
    public static long audible() {
        AudioTrack t = last();
        if (t == null) return 0;
        synchronized (t) {
            long n = 0;
            for (short[] block : t.written)
                for (short s : block)
                    if (s != 0) ++n;
            return n;
        }
    }

    /** Samples written while the track was paused or stopped: a writer that did not stop. */
    public static long writtenWhileNotPlaying() {
        AudioTrack t = last();
        if (t == null) return 0;
        synchronized (t) {
            return t.writtenWhilePaused;
        }
    }

    public static int playState() {
        AudioTrack t = last();
        return t == null ? 0 : t.getPlayState();
    }

    public static int sampleRate() {
        AudioTrack t = last();
        return t == null ? 0 : t.sampleRate;
    }
}
