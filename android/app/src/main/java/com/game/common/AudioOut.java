package com.game.common;

import android.media.AudioFormat;
import android.media.AudioManager;
import android.media.AudioTrack;

/**
 * The game's sound output: 16-bit stereo PCM from the native mixer, streamed to an AudioTrack.
 * Made and written on the native audio thread; write() blocks while the track's buffer is full.
 */
final class AudioOut {
    private final AudioTrack track;

    @SuppressWarnings("deprecation")  // the builder needs API 23 and says nothing more here
    AudioOut(int sampleRate) {
        final int min = AudioTrack.getMinBufferSize(sampleRate, AudioFormat.CHANNEL_OUT_STEREO, AudioFormat.ENCODING_PCM_16BIT);
        // Room for a few of the mixer's blocks (1024 frames, 4 bytes each): enough to ride out a
        // late block, short enough that a sound starts without a noticeable lag.
        final int size = Math.max(min, 4 * 1024 * 4);
        track = new AudioTrack(AudioManager.STREAM_MUSIC, sampleRate, AudioFormat.CHANNEL_OUT_STEREO,
                AudioFormat.ENCODING_PCM_16BIT, size, AudioTrack.MODE_STREAM);
        if (track.getState() != AudioTrack.STATE_INITIALIZED) {
            track.release();
            throw new IllegalStateException("the audio track did not initialise");
        }
        track.play();
    }

    int write(short[] pcm, int count) { return track.write(pcm, 0, count); }
    void pause() { track.pause(); }
    void play() { track.play(); }
    void release() { track.release(); }
}
