package org.puppyday.test;

import android.media.SoundEvents;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The Android host's tests drive the game through one surface view of a given size: frames,
 * taps at design positions, the game's state read back, sounds heard. A new activity brings a
 * new view, hence a new one of these.
 */
final class GamePlay {
    static final int FPS = 60;

    final GLSurfaceView view;
    private final int width;
    private final int height;

    GamePlay(GLSurfaceView view, int width, int height) {
        this.view = view;
        this.width = width;
        this.height = height;
    }

    float px(float designX) { return designX * width / 1024f; }

    float py(float designY) { return (768f - designY) * height / 768f; }

    void frames(int count) { view.testFrames(count); }

    void send(int action, int index, int[] ids, float[] xs, float[] ys) {
        view.onTouchEvent(MotionEvent.forTest(action, index, ids, xs, ys));
    }

    void tap(int id, float designX, float designY) {
        float x = px(designX), y = py(designY);
        send(MotionEvent.ACTION_DOWN, 0, new int[] {id}, new float[] {x}, new float[] {y});
        frames(1);
        send(MotionEvent.ACTION_UP, 0, new int[] {id}, new float[] {x}, new float[] {y});
        frames(1);
    }

    /** Frames until `scene` runs or `seconds` of frames have passed. */
    void runUntil(String scene, int seconds) {
        for (int i = 0; i < seconds * 4 && !scene.equals(scene()); i++) {
            frames(FPS / 4);
        }
    }

    static String state() { return AndroidHostProbe.state(); }

    static String scene() { return field(state(), "scene"); }

    static String field(String json, String name) {
        Matcher m = Pattern.compile("\"" + name + "\":\"([^\"]*)\"").matcher(json);
        return m.find() ? m.group(1) : "";
    }

    static double number(String json, String name) {
        Matcher m = Pattern.compile("\"" + name + "\":(-?[0-9.eE+-]+)").matcher(json);
        return m.find() ? Double.parseDouble(m.group(1)) : Double.NaN;
    }

    /** The JSON value of `name` as written (true, false, [..] of plain values). */
    static String raw(String json, String name) {
        Matcher m = Pattern.compile("\"" + name + "\":(\\[[^\\]]*\\]|[^,}]*)").matcher(json);
        return m.find() ? m.group(1) : "";
    }

    /**
     * True once the sound stand-ins recorded an event starting with each of `prefixes`, in any
     * order. They answer on their own threads, as a device's do, so this waits up to a second.
     */
    static boolean heard(String... prefixes) {
        List<String> seen = new ArrayList<>();
        for (int i = 0; i < 100; i++) {
            seen.addAll(SoundEvents.take());
            if (Arrays.stream(prefixes).allMatch(p -> seen.stream().anyMatch(e -> e.startsWith(p)))) {
                return true;
            }
            sleep(10);
        }
        System.out.println("sound events: " + seen);
        return false;
    }

    static void sleep(long ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
