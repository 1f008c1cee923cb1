package android.media;

public class AudioManager {
    public static final int STREAM_MUSIC = 3;
    public static final int ERROR = -1;
    public static final int ERROR_BAD_VALUE = -2;

    private AudioManager() {}
}
