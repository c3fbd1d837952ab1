package org.puppyday.app;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;
import java.io.IOException;
import java.util.HashMap;
import java.util.Map;

/**
 * The game's sounds: short effects through the platform's sound pool, loops (the music, a tool
 * that hums while held) through a media player each. The native side numbers the voices,
 * keeps their time and decides when one has ended; this class only makes the sound. Its static
 * methods are called through the Java bridge on the game thread; the pool's load callback comes
 * on another thread, and the activity calls in on the UI thread, hence the lock.
 *
 * <p>The pool and the players belong to the activity that attached them. A re-created activity
 * (a configuration change) attaches again while the game still holds its voices: their loops
 * start again on the new players, paused ones stay paused. Losing the audio focus silences
 * every voice without touching the game's own pause state; regaining it brings back the ones
 * the game has not paused.
 */
public final class SoundPlayer {
    private static final String TAG = "PuppyDay";
    private static final int MAX_STREAMS = 8;

    private static Object owner;         // the activity that attached the pool and players
    private static AssetManager assets;
    private static SoundPool pool;
    private static boolean silenced;     // the audio focus is lost
    private static final Map<String, Integer> samples = new HashMap<>();   // file -> sample id
    private static final Map<Integer, Boolean> samplesReady = new HashMap<>();
    private static final Map<Integer, Voice> voices = new HashMap<>();

    /** One sound the game started. */
    private static final class Voice {
        final String file;
        final boolean loop;
        final float volume;
        int sample;          // pool sample, or 0 for a media player voice
        int stream;          // pool stream once playing, else 0
        MediaPlayer player;  // loops only
        boolean prepared;
        boolean paused;

        Voice(String file, boolean loop, float volume) {
            this.file = file;
            this.loop = loop;
            this.volume = volume;
        }

        boolean audible() { return !paused && !silenced; }
    }

    private SoundPlayer() {}

    /**
     * Called by each activity when it is created, before its surface: the sounds now play on
     * its pool and players. The voices the game still holds come back: loops start again (or
     * wait, paused); a short effect cut off by the change is not played twice.
     */
    static synchronized void attach(Object activity, AssetManager appAssets) {
        releasePlatform();
        owner = activity;
        assets = appAssets;
        AudioAttributes attributes = new AudioAttributes.Builder()
                .setUsage(AudioAttributes.USAGE_GAME)
                .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                .build();
        pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(attributes).build();
        pool.setOnLoadCompleteListener((soundPool, sample, status) -> onLoaded(sample, status == 0));
        for (Voice v : voices.values()) {
            if (v.loop) {
                startLoop(v);
            }
        }
    }

    /**
     * Called by an activity when it is destroyed. A newer activity may have attached already
     * (a finished activity is destroyed late): then nothing here is the old one's. When the
     * game itself ended, its voices end with it.
     */
    static synchronized void release(Object activity, boolean gameEnded) {
        if (activity != owner) {
            return;
        }
        releasePlatform();
        owner = null;
        assets = null;
        if (gameEnded) {
            voices.clear();
        }
    }

    /** The audio focus went to another app (a call, a video): every voice falls silent. */
    static synchronized void focusLost() {
        if (silenced) {
            return;
        }
        for (Voice v : voices.values()) {
            if (!v.paused) {
                silence(v);
            }
        }
        silenced = true;
    }

    /** The audio focus is back: the voices the game has not paused sound again. */
    static synchronized void focusGained() {
        if (!silenced) {
            return;
        }
        silenced = false;
        for (Voice v : voices.values()) {
            if (!v.paused) {
                sound(v);
            }
        }
    }

    private static void releasePlatform() {
        for (Voice v : voices.values()) {
            if (v.player != null) {
                v.player.release();
                v.player = null;
            }
            v.prepared = false;
            v.stream = 0;
            v.sample = 0;
        }
        samples.clear();
        samplesReady.clear();
        if (pool != null) {
            pool.release();
            pool = null;
        }
    }

    /** Starts {@code file} on voice {@code voice}; {@code loop} is 0 or 1, volume in thousandths. */
    public static synchronized void play(int voice, String file, int loop, int volumeThousandths) {
        if (assets == null || pool == null || !PuppyDayActivity.isBareFileName(file)) {
            return;
        }
        float volume = Math.max(0, Math.min(1000, volumeThousandths)) / 1000f;
        Voice v = new Voice(file, loop != 0, volume);
        voices.put(voice, v);
        if (loop != 0) {
            startLoop(v);
            return;
        }
        Integer sample = samples.get(file);
        if (sample == null) {
            try (AssetFileDescriptor fd = assets.openFd(file)) {
                sample = pool.load(fd, 1);
            } catch (IOException e) {
                Log.w(TAG, "sound " + file + " cannot be opened: " + e.getMessage());
                voices.remove(voice);
                return;
            }
            samples.put(file, sample);
        }
        v.sample = sample;
        if (Boolean.TRUE.equals(samplesReady.get(sample)) && !silenced) {
            v.stream = pool.play(sample, volume, volume, 1, 0, 1f);
        }
    }

    public static synchronized void stop(int voice) {
        Voice v = voices.remove(voice);
        if (v == null) {
            return;
        }
        if (v.player != null) {
            v.player.release();
        } else if (v.stream != 0 && pool != null) {
            pool.stop(v.stream);
        }
    }

    public static synchronized void pause(int voice) {
        Voice v = voices.get(voice);
        if (v == null || v.paused) {
            return;
        }
        if (!silenced) {
            silence(v);
        }
        v.paused = true;
    }

    public static synchronized void resume(int voice) {
        Voice v = voices.get(voice);
        if (v == null || !v.paused) {
            return;
        }
        v.paused = false;
        if (!silenced) {
            sound(v);
        }
    }

    private static void silence(Voice v) {
        if (v.player != null && v.prepared) {
            v.player.pause();
        } else if (v.stream != 0 && pool != null) {
            pool.pause(v.stream);
        }
    }

    private static void sound(Voice v) {
        if (v.player != null && v.prepared) {
            v.player.start();
        } else if (v.stream != 0 && pool != null) {
            pool.resume(v.stream);
        } else if (v.sample != 0 && Boolean.TRUE.equals(samplesReady.get(v.sample)) && pool != null) {
            v.stream = pool.play(v.sample, v.volume, v.volume, 1, 0, 1f);
        }
    }

    private static void startLoop(Voice v) {
        if (assets == null) {
            return;
        }
        MediaPlayer player = new MediaPlayer();
        try (AssetFileDescriptor fd = assets.openFd(v.file)) {
            player.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
        } catch (IOException e) {
            Log.w(TAG, "sound " + v.file + " cannot be opened: " + e.getMessage());
            player.release();
            return;
        }
        player.setAudioAttributes(new AudioAttributes.Builder()
                .setUsage(AudioAttributes.USAGE_GAME)
                .setContentType(AudioAttributes.CONTENT_TYPE_MUSIC)
                .build());
        player.setLooping(true);
        player.setVolume(v.volume, v.volume);
        v.player = player;
        // Prepared off the game thread, so a long file never stalls a frame.
        player.setOnPreparedListener(mp -> onPrepared(v, mp));
        player.prepareAsync();
    }

    private static synchronized void onPrepared(Voice v, MediaPlayer prepared) {
        if (v.player != prepared || !voices.containsValue(v)) {
            return;  // stopped or its activity gone while it was being prepared: released already
        }
        v.prepared = true;
        if (v.audible()) {
            v.player.start();
        }
    }

    private static synchronized void onLoaded(int sample, boolean ok) {
        samplesReady.put(sample, ok);
        if (!ok || pool == null) {
            return;
        }
        // Voices started while their sample was loading begin now, unless paused since.
        for (Voice v : voices.values()) {
            if (v.sample == sample && v.stream == 0 && v.audible()) {
                v.stream = pool.play(sample, v.volume, v.volume, 1, 0, 1f);
            }
        }
    }
}
