package org.puppyday.app;

import android.media.AudioAttributes;
import android.media.AudioFocusRequest;
import android.media.AudioManager;
import android.os.Build;

/**
 * The game's claim on the audio focus while its activity is in front: asked for on resume,
 * given up on pause. When another app takes it (a call, a video) the sounds fall silent; when
 * it comes back they sound again. A short duck is left to the system, which lowers the game
 * on its own from API 26. The focus callbacks come on the UI thread and touch only the sound
 * player, never the game.
 */
final class AudioFocus implements AudioManager.OnAudioFocusChangeListener {
    private final AudioManager manager;
    private final AudioFocusRequest request;  // API 26 and later, else null

    AudioFocus(AudioManager manager) {
        this.manager = manager;
        if (manager != null && Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            AudioAttributes game = new AudioAttributes.Builder()
                    .setUsage(AudioAttributes.USAGE_GAME)
                    .setContentType(AudioAttributes.CONTENT_TYPE_MUSIC)
                    .build();
            request = new AudioFocusRequest.Builder(AudioManager.AUDIOFOCUS_GAIN)
                    .setAudioAttributes(game)
                    .setAcceptsDelayedFocusGain(false)
                    .setOnAudioFocusChangeListener(this)
                    .build();
        } else {
            request = null;
        }
    }

    /** Asks for the focus; without it the sounds stay silent until it is given. */
    @SuppressWarnings("deprecation")
    void claim() {
        if (manager == null) {
            return;
        }
        int answer = request != null
                ? manager.requestAudioFocus(request)
                : manager.requestAudioFocus(this, AudioManager.STREAM_MUSIC, AudioManager.AUDIOFOCUS_GAIN);
        if (answer == AudioManager.AUDIOFOCUS_REQUEST_GRANTED) {
            SoundPlayer.focusGained();
        } else {
            SoundPlayer.focusLost();
        }
    }

    @SuppressWarnings("deprecation")
    void giveUp() {
        if (manager == null) {
            return;
        }
        if (request != null) {
            manager.abandonAudioFocusRequest(request);
        } else {
            manager.abandonAudioFocus(this);
        }
    }

    @Override
    public void onAudioFocusChange(int focusChange) {
        switch (focusChange) {
            case AudioManager.AUDIOFOCUS_GAIN:
                SoundPlayer.focusGained();
                break;
            case AudioManager.AUDIOFOCUS_LOSS:
            case AudioManager.AUDIOFOCUS_LOSS_TRANSIENT:
                SoundPlayer.focusLost();
                break;
            default:
                break;  // a duck: the system lowers the volume itself
        }
    }
}
