package org.puppyday.test;

import android.media.SoundEvents;
import android.opengl.GLSurfaceView;
import android.view.KeyEvent;
import android.view.MotionEvent;
import java.io.File;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.puppyday.ads.AdsBackend;
import org.puppyday.ads.AdsBridge;
import org.puppyday.app.PuppyDayActivity;

/**
 * The Android host played as the platform would, in a real JVM: the activity is created, its
 * surface view gets a 2340 x 1080 surface on a GL context of its renderer thread, frames run,
 * a finger taps play on the title screen, the back key comes back, the activity pauses and
 * resumes, the context is lost and a new surface arrives. After each step the game's state and
 * the sounds the Java sound class was asked for are checked; screenshots go to the output
 * folder for a person to look at.
 */
public final class AndroidHostTests {
    private static final int WIDTH = 2340;
    private static final int HEIGHT = 1080;
    private static final int FPS = 60;

    private static PuppyDayActivity activity;
    private static GLSurfaceView view;
    private static File out;

    private AndroidHostTests() {}

    public static int run(String outDir) throws Exception {
        out = new File(outDir);
        out.mkdirs();
        GLSurfaceView.contextMaker = AndroidHostProbe::makeContext;
        // A device whose advertising network has an interstitial ready, so the splash ends soon.
        AdsBridge.setBackend(new AdsBackend() {
            @Override
            public String isInterstitialLoaded() { return "YES"; }
        });

        creationAsksForTheGamesSurface();
        firstSurfaceLaunchesTheGame();
        aTapOnPlayOpensTheLevelMap();
        aSecondFingerIsIgnored();
        touchesFromAnotherThreadAreQueued();
        theBackKeyGoesBackToTheTitle();
        pauseStopsFramesAndSoundsResumeRestartsFrames();
        aLostContextDrawsTheSameSceneAgain();
        view.testShutdown();
        return Check.summary();
    }

    private static void creationAsksForTheGamesSurface() {
        activity = new PuppyDayActivity();
        activity.testCreate();
        view = (GLSurfaceView) activity.contentView();
        Check.isTrue("the activity shows a GL surface view", view != null);
        Check.equal("OpenGL ES version", 2, view.testClientVersion());
        Check.equal("config bits r g b a depth stencil", "[8, 8, 8, 8, 24, 8]",
                    java.util.Arrays.toString(view.testConfigBits()));
        Check.isTrue("the context is kept over a pause where the device can", view.testPreservesContext());
        view.testOnRendererThread(AndroidHostProbe::drawOffscreen);
        activity.testResume();
    }

    private static void firstSurfaceLaunchesTheGame() throws Exception {
        view.testNewSurface(WIDTH, HEIGHT);
        view.testFrames(1);  // the first scene runs from the first frame on
        String state = AndroidHostProbe.state();
        Check.isTrue("launched on the first surface", state.contains("\"launched\":true"));
        Check.equal("the splash runs first", "lodingscreen_Landscape_Vellmoor", field(state, "scene"));
        Check.isTrue("exact fit: the design area is the visible area", state.contains("\"visible\":[1024.0,768.0]"));
        Check.isTrue("ResolutionSize is the surface in pixels", state.contains("\"resolution\":[2340.0,1080.0]"));
        Check.isTrue("the device height is the surface height", state.contains("\"deviceHeight\":1080.0"));
        Check.isTrue("the ratios stay 1", state.contains("\"scaleRatio\":[1.0,1.0,1.0]"));
        Check.isTrue("draws with GL", !state.contains("\"renderer\":\"none\""));

        view.testFrames(FPS / 2);
        Check.isTrue("the music goes to a looping media player, which starts once prepared",
                     heard("player.prepare", "player.start"));
        Check.isTrue("music playing in the game's books", AndroidHostProbe.state().contains(
                "{\"file\":\"BGFSSound.mp3\",\"loop\":true,\"state\":\"playing\"}"));

        runUntil("HelloWorld", 15);
        Check.equal("the title screen after the splash", "HelloWorld", field(AndroidHostProbe.state(), "scene"));
        view.testFrames(FPS * 2);  // the title drops into place
        screenshot("android_title.png");
    }

    private static void aTapOnPlayOpensTheLevelMap() {
        // The play button at design (514, 165): surface pixels, y down.
        SoundEvents.take();
        tap(0, px(514), py(165));
        Check.isTrue("the button's sound loads into the sound pool and plays once loaded",
                     heard("pool.load", "pool.play"));
        runUntil("LevelScreen", 5);
        Check.equal("play opens the level map", "LevelScreen", field(AndroidHostProbe.state(), "scene"));
        view.testFrames(FPS);
        screenshot("android_level_map.png");
    }

    private static void aSecondFingerIsIgnored() {
        // A finger resting on empty grass (between the feeding sign and the bath tub), a second
        // one on the title's way back: the engine follows the first finger only, so the second
        // does nothing.
        float restX = px(700), restY = py(60);
        send(MotionEvent.ACTION_DOWN, 0, new int[] {0}, new float[] {restX}, new float[] {restY});
        send(MotionEvent.ACTION_POINTER_DOWN, 1, new int[] {0, 7}, new float[] {restX, px(60)},
             new float[] {restY, py(700)});
        send(MotionEvent.ACTION_POINTER_UP, 1, new int[] {0, 7}, new float[] {restX, px(60)},
             new float[] {restY, py(700)});
        send(MotionEvent.ACTION_UP, 0, new int[] {0}, new float[] {restX}, new float[] {restY});
        view.testFrames(FPS);
        Check.equal("a second finger changes nothing", "LevelScreen", field(AndroidHostProbe.state(), "scene"));
    }

    private static void touchesFromAnotherThreadAreQueued() throws Exception {
        // Touches arrive on the UI thread while the renderer thread draws: both at once, many
        // times, must neither crash nor leave a finger down.
        CountDownLatch done = new CountDownLatch(1);
        Thread ui = new Thread(() -> {
            for (int i = 0; i < 500; i++) {
                float x = px(700), y = py(60);
                send(MotionEvent.ACTION_DOWN, 0, new int[] {3}, new float[] {x}, new float[] {y});
                send(MotionEvent.ACTION_MOVE, 0, new int[] {3}, new float[] {x + 1}, new float[] {y});
                send(MotionEvent.ACTION_UP, 0, new int[] {3}, new float[] {x + 1}, new float[] {y});
            }
            done.countDown();
        }, "ui");
        ui.start();
        while (done.getCount() > 0) {
            view.testFrames(1);
        }
        view.testFrames(2);
        Check.equal("the map stays after a storm of taps on grass", "LevelScreen", field(AndroidHostProbe.state(), "scene"));
    }

    private static void theBackKeyGoesBackToTheTitle() {
        Check.isTrue("the back key is taken on the way down", activity.onKeyDown(KeyEvent.KEYCODE_BACK,
                new KeyEvent(KeyEvent.ACTION_DOWN, KeyEvent.KEYCODE_BACK)));
        Check.isTrue("and answered on the way up", activity.onKeyUp(KeyEvent.KEYCODE_BACK,
                new KeyEvent(KeyEvent.ACTION_UP, KeyEvent.KEYCODE_BACK)));
        runUntil("HelloWorld", 5);
        Check.equal("back on the map opens the title", "HelloWorld", field(AndroidHostProbe.state(), "scene"));
        Check.isTrue("other keys go to the platform", !activity.onKeyUp(KeyEvent.KEYCODE_VOLUME_UP,
                new KeyEvent(KeyEvent.ACTION_UP, KeyEvent.KEYCODE_VOLUME_UP)));
    }

    private static void pauseStopsFramesAndSoundsResumeRestartsFrames() {
        SoundEvents.take();
        activity.testPause();
        String paused = AndroidHostProbe.state();
        Check.isTrue("pause ran on the renderer thread before it stopped", paused.contains("\"paused\":true"));
        Check.isTrue("the frame loop stops", paused.contains("\"animating\":false"));
        Check.isTrue("the music is paused", paused.contains(
                "{\"file\":\"BGFSSound.mp3\",\"loop\":true,\"state\":\"paused\"}"));
        Check.isTrue("the media player was paused", SoundEvents.take().contains("player.pause"));
        Check.isTrue("the view's thread is paused", view.testIsPaused());
        double before = number(paused, "time");
        view.testFrames(FPS);  // the view draws nothing while paused
        Check.equal("no game time passes in the background", before, number(AndroidHostProbe.state(), "time"));

        activity.testResume();
        view.testFrames(FPS);
        String resumed = AndroidHostProbe.state();
        Check.isTrue("frames run again", resumed.contains("\"animating\":true") && number(resumed, "time") > before);
        Check.isTrue("the game time did not jump over the time away", number(resumed, "time") < before + 2.0);
        Check.isTrue("the music stays paused after the foreground", resumed.contains(
                "{\"file\":\"BGFSSound.mp3\",\"loop\":true,\"state\":\"paused\"}"));
    }

    private static void aLostContextDrawsTheSameSceneAgain() {
        String scene = field(AndroidHostProbe.state(), "scene");
        view.testNewSurface(WIDTH, HEIGHT);
        String fresh = AndroidHostProbe.state();
        Check.equal("the scene stays over a lost context", scene, field(fresh, "scene"));
        Check.equal("nothing is uploaded yet on the new context", 0.0, number(fresh, "uploadedTextures"));
        view.testFrames(FPS / 2);
        String drawn = AndroidHostProbe.state();
        Check.isTrue("the pictures are uploaded again", number(drawn, "uploadedTextures") > 0);
        Check.isTrue("and drawn", number(drawn, "drawCalls") > 0);
        screenshot("android_title_after_lost_context.png");

        view.testResize(WIDTH / 2, HEIGHT / 2);
        view.testFrames(2);
        Check.isTrue("a new size keeps the exact fit", AndroidHostProbe.state().contains("\"visible\":[1024.0,768.0]"));
    }

    // --- Helpers --------------------------------------------------------------------------

    private static float px(float designX) { return designX * WIDTH / 1024f; }

    private static float py(float designY) { return (768f - designY) * HEIGHT / 768f; }

    private static void send(int action, int index, int[] ids, float[] xs, float[] ys) {
        view.onTouchEvent(MotionEvent.forTest(action, index, ids, xs, ys));
    }

    private static void tap(int id, float x, float y) {
        send(MotionEvent.ACTION_DOWN, 0, new int[] {id}, new float[] {x}, new float[] {y});
        view.testFrames(1);
        send(MotionEvent.ACTION_UP, 0, new int[] {id}, new float[] {x}, new float[] {y});
        view.testFrames(1);
    }

    /** Frames until `scene` runs or `seconds` of frames have passed. */
    private static void runUntil(String scene, int seconds) {
        for (int i = 0; i < seconds * 4 && !scene.equals(field(AndroidHostProbe.state(), "scene")); i++) {
            view.testFrames(FPS / 4);
        }
    }

    /**
     * True once the sound stand-ins recorded an event starting with each of `prefixes`, in any
     * order. They answer on their own threads, as a device's do, so this waits up to a second.
     */
    private static boolean heard(String... prefixes) {
        List<String> seen = new java.util.ArrayList<>();
        for (int i = 0; i < 100; i++) {
            seen.addAll(SoundEvents.take());
            if (java.util.Arrays.stream(prefixes).allMatch(p -> seen.stream().anyMatch(e -> e.startsWith(p)))) {
                return true;
            }
            try {
                Thread.sleep(10);
            } catch (InterruptedException e) {
                return false;
            }
        }
        System.out.println("sound events: " + seen);
        return false;
    }

    private static void screenshot(String name) {
        File file = new File(out, name);
        int[] colours = new int[1];
        view.testOnRendererThread(() -> colours[0] = AndroidHostProbe.screenshot(file.getPath()));
        Check.isTrue("screenshot " + name + " shows a drawn scene (" + colours[0] + " colours)", colours[0] > 40);
    }

    private static String field(String json, String name) {
        Matcher m = Pattern.compile("\"" + name + "\":\"([^\"]*)\"").matcher(json);
        return m.find() ? m.group(1) : "";
    }

    private static double number(String json, String name) {
        Matcher m = Pattern.compile("\"" + name + "\":(-?[0-9.eE+-]+)").matcher(json);
        return m.find() ? Double.parseDouble(m.group(1)) : Double.NaN;
    }
}
