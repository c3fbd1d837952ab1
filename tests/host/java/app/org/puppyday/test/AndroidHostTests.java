package org.puppyday.test;

import android.content.Context;
import android.content.Intent;
import android.graphics.Insets;
import android.media.AudioManager;
import android.media.SoundEvents;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.View;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import android.widget.FrameLayout;
import android.widget.TextView;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import org.puppyday.ads.AdsBridge;
import org.puppyday.ads.RewardedVideo;
import org.puppyday.app.PuppyDayActivity;

/**
 * The Android host played as the platform would, in a real JVM, on a new system (API 36): the
 * activity is created full screen, its surface view gets a 2340 x 1080 surface on a GL context
 * of its renderer thread, frames run, a finger taps play, back gestures come (one during a
 * fade), the audio focus goes and comes back, an advert SDK answers from its own thread, a
 * picture is shared, the activity pauses before its surface goes and resumes before it comes
 * back, the surface changes size twice and takes shapes the landscape lock cannot hold, the
 * activity is made again around the running game, the game ends and is launched again in the
 * same process, and at last a device gives no usable GL context. After each step the game's
 * state and the sounds the Java sound class was asked for are checked; screenshots go to the
 * output folder for a person to look at.
 */
public final class AndroidHostTests {
    private static final int WIDTH = 2340;
    private static final int HEIGHT = 1080;
    private static final int FPS = GamePlay.FPS;
    private static final String SPLASH = "lodingscreen_Landscape_Vellmoor";
    private static final String MUSIC_PLAYING = "{\"file\":\"BGFSSound.mp3\",\"loop\":true,\"state\":\"playing\"}";
    private static final String MUSIC_PAUSED = "{\"file\":\"BGFSSound.mp3\",\"loop\":true,\"state\":\"paused\"}";

    private static PuppyDayActivity activity;
    private static GamePlay play;
    private static AudioManager audio;
    private static File out;

    private AndroidHostTests() {}

    public static int run(String outDir) throws Exception {
        out = new File(outDir);
        out.mkdirs();
        GLSurfaceView.contextMaker = AndroidHostProbe::makeContext;
        AdsBridge.setBackend(null);  // the app's own answers: no advert SDK in this build

        creationShowsTheGameFullScreen();
        firstSurfaceLaunchesTheGameAndTheSplashIsShortWithoutAnSdk();
        losingTheAudioFocusSilencesTheSoundsUntilItComesBack();
        aTapOnPlayOpensTheLevelMap();
        aSecondFingerIsIgnored();
        touchesFromAnotherThreadAreQueued();
        rewardedVideoCallbacksWaitForTheGameThread();
        aBackDuringAFadeIsAnsweredOnce();
        aSharedPictureGoesThroughTheFileProvider();
        pauseBeforeSurfaceLossAndResumeBeforeTheSurface();
        aLostContextDrawsTheSameSceneAgain();
        theSurfaceChangesTwiceAndTakesShapesTheLockCannotHold();
        recreationKeepsTheGameAndItsSounds();
        aLaunchAfterTheGameEndedStartsAfresh();
        aContextNothingCanDrawOnShowsAMessage();
        Check.equal("never two threads in the game at once, through all of it", 0.0,
                    GamePlay.number(GamePlay.state(), "overlappingCalls"));
        play.view.testShutdown();
        return Check.summary();
    }

    private static void creationShowsTheGameFullScreen() {
        activity = newActivity();
        FrameLayout root = (FrameLayout) activity.contentView();
        GLSurfaceView view = (GLSurfaceView) root.getChildAt(0);
        play = new GamePlay(view, WIDTH, HEIGHT);
        audio = (AudioManager) activity.getSystemService(Context.AUDIO_SERVICE);
        Check.equal("OpenGL ES version", 2, view.testClientVersion());
        theSurfaceConfigurationIsTheGamesOrTheClosestTheDeviceHas(view.testConfigChooser());
        Check.isTrue("the context is kept over a pause where the device can", view.testPreservesContext());
        Check.equal("the volume keys change the music stream", AudioManager.STREAM_MUSIC, activity.getVolumeControlStream());

        WindowInsetsController bars = activity.getWindow().getInsetsController();
        Check.equal("the system bars are hidden", WindowInsets.Type.systemBars(),
                    bars.testHidden() & WindowInsets.Type.systemBars());
        Check.equal("a swipe shows them for a moment only", WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE,
                    bars.getSystemBarsBehavior());
        Check.isTrue("drawn edge to edge", !activity.getWindow().testDecorFitsSystemWindows());
        bars.show(WindowInsets.Type.systemBars());  // a dialog brought them back
        activity.testWindowFocus(true);
        Check.equal("hidden again when the window has the focus back", WindowInsets.Type.systemBars(),
                    bars.testHidden() & WindowInsets.Type.systemBars());
        root.testApplyInsets(WindowInsets.forTest(Insets.of(96, 0, 0, 0)));
        Check.equal("the surface keeps out of a cut-out on the left", "[96, 0, 0, 0]",
                    Arrays.toString(root.testPadding()));

        Check.equal("the back callback is registered", 1, activity.getOnBackInvokedDispatcher().testCount());
        view.testOnRendererThread(AndroidHostProbe::drawOffscreen);
        activity.testResume();
        Check.isTrue("the audio focus is held in front", audio.testHeld());
    }

    /** Devices by the surface configurations their EGL offers, and what the game gets on each. */
    private static final Object[][] DEVICES = {
        {"a phone with the game's surface", new int[][] {{5, 6, 5, 0, 16, 0}, {8, 8, 8, 8, 24, 8}, {8, 8, 8, 8, 16, 0}},
         "[8, 8, 8, 8, 24, 8]"},
        {"a deeper screen listed first", new int[][] {{10, 10, 10, 2, 24, 8}, {8, 8, 8, 8, 24, 8}}, "[8, 8, 8, 8, 24, 8]"},
        {"no stencil anywhere", new int[][] {{5, 6, 5, 0, 16, 0}, {8, 8, 8, 8, 16, 0}}, "[8, 8, 8, 8, 16, 0]"},
        {"colour in 565 only", new int[][] {{5, 6, 5, 0, 0, 0}}, "[5, 6, 5, 0, 0, 0]"},
        {"nothing for OpenGL ES 2.0", new int[][] {}, "refused"},
    };

    private static void theSurfaceConfigurationIsTheGamesOrTheClosestTheDeviceHas(GLSurfaceView.EGLConfigChooser chooser) {
        for (Object[] device : DEVICES) {
            String chosen;
            try {
                chosen = FakeEgl.bitsOf(chooser.chooseConfig(new FakeEgl((int[][]) device[1]), FakeEgl.DISPLAY));
            } catch (IllegalArgumentException e) {
                chosen = "refused";
            }
            Check.equal("surface bits r g b a depth stencil on " + device[0], device[2], chosen);
        }
    }

    private static void firstSurfaceLaunchesTheGameAndTheSplashIsShortWithoutAnSdk() {
        play.view.testNewSurface(WIDTH, HEIGHT);
        play.frames(1);  // the first scene runs from the first frame on
        String state = GamePlay.state();
        Check.isTrue("launched on the first surface", state.contains("\"launched\":true"));
        Check.equal("the splash runs first", SPLASH, GamePlay.field(state, "scene"));
        Check.isTrue("exact fit: the design area is the visible area", state.contains("\"visible\":[1024.0,768.0]"));
        Check.isTrue("ResolutionSize is the surface in pixels", state.contains("\"resolution\":[2340.0,1080.0]"));
        Check.isTrue("the device height is the surface height", state.contains("\"deviceHeight\":1080.0"));
        Check.isTrue("the ratios stay 1", state.contains("\"scaleRatio\":[1.0,1.0,1.0]"));
        Check.isTrue("draws with GL", !state.contains("\"renderer\":\"none\""));

        play.frames(FPS / 2);
        Check.isTrue("the music goes to a looping media player, which starts once prepared",
                     GamePlay.heard("player.prepare", "player.start"));
        Check.isTrue("music playing in the game's books", GamePlay.state().contains(MUSIC_PLAYING));

        play.runUntil("HelloWorld", 70);
        double splashEnded = GamePlay.number(GamePlay.state(), "time");
        Check.equal("the title screen after the splash", "HelloWorld", GamePlay.scene());
        // The bar waits 2.5 s, then fills at 1 % per 0.05 s once an interstitial is ready, or
        // at 1 % per 0.6 s (a minute) while none is.
        Check.isTrue("without an advert SDK the splash ends at its shortest (" + splashEnded + " s)",
                     splashEnded < 10.0);
        play.frames(FPS * 2);  // the title drops into place
        screenshot("android_title.png");
    }

    private static void losingTheAudioFocusSilencesTheSoundsUntilItComesBack() {
        SoundEvents.take();
        Check.isTrue("a call takes the focus", audio.testFocusChange(AudioManager.AUDIOFOCUS_LOSS_TRANSIENT));
        Check.isTrue("the music player falls silent", GamePlay.heard("player.pause"));
        Check.isTrue("while the game's books still hold it playing", GamePlay.state().contains(MUSIC_PLAYING));
        play.frames(2);
        audio.testFocusChange(AudioManager.AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK);
        Check.isTrue("a duck is the system's to do", SoundEvents.take().isEmpty());
        audio.testFocusChange(AudioManager.AUDIOFOCUS_GAIN);
        Check.isTrue("the focus back brings the music back", GamePlay.heard("player.start"));
    }

    private static void aTapOnPlayOpensTheLevelMap() {
        // The play button at design (514, 165).
        SoundEvents.take();
        play.tap(0, 514, 165);
        Check.isTrue("the button's sound loads into the sound pool and plays once loaded",
                     GamePlay.heard("pool.load", "pool.play"));
        play.runUntil("LevelScreen", 5);
        Check.equal("play opens the level map", "LevelScreen", GamePlay.scene());
        play.frames(FPS);
        screenshot("android_level_map.png");
    }

    private static void aSecondFingerIsIgnored() {
        // A finger resting on empty grass (between the feeding sign and the bath tub), a second
        // one on the title's way back: the engine follows the first finger only.
        float restX = play.px(700), restY = play.py(60);
        float[] xs = {restX, play.px(60)}, ys = {restY, play.py(700)};
        play.send(MotionEvent.ACTION_DOWN, 0, new int[] {0}, new float[] {restX}, new float[] {restY});
        play.send(MotionEvent.ACTION_POINTER_DOWN, 1, new int[] {0, 7}, xs, ys);
        play.send(MotionEvent.ACTION_POINTER_UP, 1, new int[] {0, 7}, xs, ys);
        play.send(MotionEvent.ACTION_UP, 0, new int[] {0}, new float[] {restX}, new float[] {restY});
        play.frames(FPS);
        Check.equal("a second finger changes nothing", "LevelScreen", GamePlay.scene());
    }

    private static void touchesFromAnotherThreadAreQueued() {
        // Touches arrive on the UI thread while the renderer thread draws: both at once, many
        // times, must neither crash nor leave a finger down.
        CountDownLatch done = new CountDownLatch(1);
        Thread ui = new Thread(() -> {
            float x = play.px(700), y = play.py(60);
            for (int i = 0; i < 500; i++) {
                play.send(MotionEvent.ACTION_DOWN, 0, new int[] {3}, new float[] {x}, new float[] {y});
                play.send(MotionEvent.ACTION_MOVE, 0, new int[] {3}, new float[] {x + 1}, new float[] {y});
                play.send(MotionEvent.ACTION_UP, 0, new int[] {3}, new float[] {x + 1}, new float[] {y});
            }
            done.countDown();
        }, "ui");
        ui.start();
        while (done.getCount() > 0) {
            play.frames(1);
        }
        play.frames(2);
        Check.equal("the map stays after a storm of taps on grass", "LevelScreen", GamePlay.scene());
    }

    private static void rewardedVideoCallbacksWaitForTheGameThread() throws InterruptedException {
        Check.equal("no rewarded video reported yet", "false", GamePlay.raw(GamePlay.state(), "lockManage"));
        Thread sdk = new Thread(RewardedVideo::reportLoaded, "advert-sdk");
        sdk.start();
        sdk.join();
        Check.equal("a report from the SDK's thread does not touch the game there", "false",
                    GamePlay.raw(GamePlay.state(), "lockManage"));
        play.frames(1);
        Check.equal("it reaches the game on the game thread before the next frame", "true",
                    GamePlay.raw(GamePlay.state(), "lockManage"));
    }

    private static void aBackDuringAFadeIsAnsweredOnce() {
        Check.isTrue("the back gesture goes to the game's callback", activity.getOnBackInvokedDispatcher().testBack());
        play.frames(FPS / 5);
        Check.equal("back on the map fades to the title", "true", GamePlay.raw(GamePlay.state(), "inTransition"));
        activity.getOnBackInvokedDispatcher().testBack();  // a second gesture in the middle of the fade
        play.frames(FPS * 3);
        String state = GamePlay.state();
        Check.equal("the title, once", "[\"HelloWorld\"]", GamePlay.raw(state, "stack"));
        Check.equal("the game goes on", "false", GamePlay.raw(state, "endRequested"));
        Check.isTrue("and the activity with it", !activity.isFinishing());
        Check.isTrue("the key is not the way back on this system", !activity.onKeyUp(KeyEvent.KEYCODE_BACK,
                new KeyEvent(KeyEvent.ACTION_UP, KeyEvent.KEYCODE_BACK)));
        Check.isTrue("other keys go to the platform", !activity.onKeyUp(KeyEvent.KEYCODE_VOLUME_UP,
                new KeyEvent(KeyEvent.ACTION_UP, KeyEvent.KEYCODE_VOLUME_UP)));
    }

    private static void aSharedPictureGoesThroughTheFileProvider() throws IOException {
        File saved = new File(activity.getFilesDir(), "screenshot1.png");
        Files.copy(new File(System.getProperty("org.puppyday.test.assetDir"), "blur_bg.png").toPath(), saved.toPath(),
                   java.nio.file.StandardCopyOption.REPLACE_EXISTING);
        PuppyDayActivity.shareImage("../screenshot1.png");
        PuppyDayActivity.shareImage("screenshot404.png");
        PuppyDayActivity.shareImage("screenshot1.png");
        List<Intent> started = waitForStarted(1);
        Check.equal("one share sheet, for the picture that exists by a bare name", 1, started.size());
        if (started.isEmpty()) {
            return;
        }
        Intent chooser = started.get(0);
        Intent send = (Intent) chooser.testExtra(Intent.EXTRA_INTENT);
        Check.equal("the system's share sheet", Intent.ACTION_CHOOSER, chooser.getAction());
        Check.equal("offering to send", Intent.ACTION_SEND, send.getAction());
        Check.equal("a PNG picture", "image/png", send.getType());
        String uri = String.valueOf(send.testExtra(Intent.EXTRA_STREAM));
        Check.equal("by the file provider's URI", "content://org.puppyday.app.fileprovider/shared_pictures/screenshot1.png",
                    uri);
        Check.isTrue("readable by the app picked, through the sheet",
                     (send.getFlags() & Intent.FLAG_GRANT_READ_URI_PERMISSION) != 0
                             && (chooser.getFlags() & Intent.FLAG_GRANT_READ_URI_PERMISSION) != 0
                             && uri.equals(String.valueOf(send.getClipData().testUri())));
        File copy = new File(new File(activity.getCacheDir(), "shared"), "screenshot1.png");
        Check.isTrue("a copy in the only folder the provider names",
                     copy.isFile() && Arrays.equals(Files.readAllBytes(copy.toPath()), Files.readAllBytes(saved.toPath())));
        Check.isTrue("a content URI, never a file path", "content".equals(Uri.parse(uri).getScheme()));
        theAppsResourcesNameWhatTheJavaUses();
    }

    /**
     * The file provider's folder and authority, and the launcher icon, as the package declares
     * them: the stand-ins cannot read resources, so a rename on one side would pass here and
     * fail on a device.
     */
    private static void theAppsResourcesNameWhatTheJavaUses() throws IOException {
        File app = new File(System.getProperty("org.puppyday.test.androidDir"));
        String paths = new String(Files.readAllBytes(new File(app, "res/xml/file_paths.xml").toPath()), "UTF-8");
        Check.isTrue("the provider names the cache's shared/ folder as shared_pictures, and only it",
                     paths.contains("<cache-path name=\"shared_pictures\" path=\"shared/\" />")
                             && paths.split("-path ", -1).length == 2);
        String manifest = new String(Files.readAllBytes(new File(app, "AndroidManifest.xml").toPath()), "UTF-8");
        Check.isTrue("the provider's authority is the package's name and .fileprovider, not exported",
                     manifest.contains("android:authorities=\"${applicationId}.fileprovider\"")
                             && manifest.contains("android:exported=\"false\"")
                             && manifest.contains("android:grantUriPermissions=\"true\""));
        for (String density : new String[] {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"}) {
            for (String icon : new String[] {"ic_launcher", "ic_launcher_round", "ic_launcher_foreground",
                                             "ic_launcher_background", "ic_launcher_monochrome"}) {
                File png = new File(app, "res/mipmap-" + density + "/" + icon + ".png");
                Check.isTrue("launcher icon " + png.getName() + " in " + density, png.isFile());
            }
        }
    }

    private static void pauseBeforeSurfaceLossAndResumeBeforeTheSurface() {
        // The order a device gives when the app goes behind another: pause, then the surface
        // goes; coming back: resume first, the surface after it (on the context kept).
        SoundEvents.take();
        activity.testPause();
        play.view.testSurfaceLost();
        String paused = GamePlay.state();
        Check.isTrue("pause ran on the renderer thread before it stopped", paused.contains("\"paused\":true"));
        Check.isTrue("the frame loop stops", paused.contains("\"animating\":false"));
        Check.isTrue("the music is paused", paused.contains(MUSIC_PAUSED));
        Check.isTrue("the media player was paused", GamePlay.heard("player.pause"));
        Check.isTrue("the audio focus is given up", !audio.testHeld());
        double before = GamePlay.number(paused, "time");
        play.frames(FPS);
        Check.equal("no game time passes in the background", before, GamePlay.number(GamePlay.state(), "time"));

        activity.testResume();
        play.frames(FPS);
        String noSurfaceYet = GamePlay.state();
        Check.isTrue("resumed before the surface", noSurfaceYet.contains("\"paused\":false"));
        Check.equal("nothing runs without a surface", before, GamePlay.number(noSurfaceYet, "time"));
        Check.isTrue("the audio focus is claimed again", audio.testHeld());
        play.view.testResize(WIDTH, HEIGHT);
        play.frames(FPS);
        String resumed = GamePlay.state();
        Check.isTrue("frames run again", resumed.contains("\"animating\":true") && GamePlay.number(resumed, "time") > before);
        Check.isTrue("the game time did not jump over the time away", GamePlay.number(resumed, "time") < before + 2.0);
        Check.isTrue("the music stays paused after the foreground", resumed.contains(MUSIC_PAUSED));
        Check.equal("the same scene", "HelloWorld", GamePlay.field(resumed, "scene"));
    }

    private static void aLostContextDrawsTheSameSceneAgain() {
        String scene = GamePlay.scene();
        activity.testPause();
        play.view.testSurfaceLost();
        activity.testResume();
        play.view.testNewSurface(WIDTH, HEIGHT);
        String fresh = GamePlay.state();
        Check.equal("the scene stays over a lost context", scene, GamePlay.field(fresh, "scene"));
        Check.equal("nothing is uploaded yet on the new context", 0.0, GamePlay.number(fresh, "uploadedTextures"));
        play.frames(FPS / 2);
        String drawn = GamePlay.state();
        Check.isTrue("the pictures are uploaded again", GamePlay.number(drawn, "uploadedTextures") > 0);
        Check.isTrue("and drawn", GamePlay.number(drawn, "drawCalls") > 0);
        screenshot("android_title_after_lost_context.png");
    }

    /** Window sizes the landscape lock cannot hold: split screen, desktop windows, a resize mid-way. */
    private static final int[][] SHAPES = {
        {WIDTH, HEIGHT},      // the same size again: a second change with nothing new
        {WIDTH / 2, HEIGHT},  // split screen side by side
        {1080, 1170},         // split screen on a portrait tablet
        {700, 1600},          // a tall desktop window
        {320, 200},           // a window dragged small
        {WIDTH, HEIGHT},
    };

    private static void theSurfaceChangesTwiceAndTakesShapesTheLockCannotHold() {
        for (int[] shape : SHAPES) {
            String name = shape[0] + " x " + shape[1];
            double before = GamePlay.number(GamePlay.state(), "time");
            play.view.testResize(shape[0], shape[1]);
            play.view.testResize(shape[0], shape[1]);
            play.frames(2);
            String state = GamePlay.state();
            Check.isTrue(name + ": exact fit of the design space", state.contains("\"visible\":[1024.0,768.0]"));
            Check.isTrue(name + ": the game goes on", GamePlay.number(state, "time") > before
                    && "HelloWorld".equals(GamePlay.field(state, "scene")) && state.contains("\"launched\":true"));
        }
        play.view.testResize(WIDTH / 2, HEIGHT);
        play.frames(FPS);
        screenshot("android_title_split_screen.png");
        play.view.testResize(WIDTH, HEIGHT);
        play.frames(2);
    }

    private static void recreationKeepsTheGameAndItsSounds() {
        play.view.testOnRendererThread(AndroidHostProbe::resumeAllSounds);
        Check.isTrue("the music plays on before the change", GamePlay.state().contains(MUSIC_PLAYING)
                && GamePlay.heard("player.start"));
        double before = GamePlay.number(GamePlay.state(), "time");

        // A configuration change the manifest does not list: the activity is destroyed and
        // made again, in this order, around the same game.
        PuppyDayActivity old = activity;
        GLSurfaceView oldView = play.view;
        old.testChangingConfigurations();
        old.testPause();
        oldView.testSurfaceLost();
        old.testDestroy();
        oldView.testShutdown();
        Check.isTrue("the old activity's players are released", GamePlay.heard("player.release", "pool.release"));
        activity = newActivity();
        play = new GamePlay((GLSurfaceView) ((FrameLayout) activity.contentView()).getChildAt(0), WIDTH, HEIGHT);
        Check.isTrue("the voice the game holds gets a new player at once", GamePlay.heard("player.prepare"));
        Check.isTrue("which stays quiet while the game is paused", !SoundEvents.take().contains("player.start"));
        activity.testResume();
        play.view.testNewSurface(WIDTH, HEIGHT);  // the new view's thread, a new context
        play.frames(FPS / 2);
        String state = GamePlay.state();
        Check.equal("the game is kept: the same scene", "HelloWorld", GamePlay.field(state, "scene"));
        Check.isTrue("and its clock goes on", GamePlay.number(state, "time") > before && state.contains("\"launched\":true"));
        Check.isTrue("the held music is paused in the game's books", state.contains(MUSIC_PAUSED));
        play.view.testOnRendererThread(AndroidHostProbe::resumeAllSounds);
        Check.isTrue("and resumes on the new player", GamePlay.heard("player.start"));
        screenshot("android_title_after_recreation.png");
    }

    private static void aLaunchAfterTheGameEndedStartsAfresh() {
        activity.getOnBackInvokedDispatcher().testBack();  // back on the title ends the game
        play.frames(FPS / 4);
        Check.isTrue("the game ended itself and the activity finishes", activity.isFinishing());
        double ended = GamePlay.number(GamePlay.state(), "time");
        activity.getOnBackInvokedDispatcher().testBack();
        play.frames(FPS / 4);
        Check.equal("an ended game runs no further frame while the activity finishes", ended,
                    GamePlay.number(GamePlay.state(), "time"));

        // The icon tapped again while the process lives. The finished activity is destroyed
        // late, after the new one is created.
        PuppyDayActivity old = activity;
        GLSurfaceView oldView = play.view;
        old.testPause();
        oldView.testSurfaceLost();
        activity = newActivity();
        play = new GamePlay((GLSurfaceView) ((FrameLayout) activity.contentView()).getChildAt(0), WIDTH, HEIGHT);
        activity.testResume();
        SoundEvents.take();
        play.view.testNewSurface(WIDTH, HEIGHT);
        play.frames(1);
        String state = GamePlay.state();
        Check.equal("the splash again", SPLASH, GamePlay.field(state, "scene"));
        Check.equal("alone on the stack", "[\"" + SPLASH + "\"]", GamePlay.raw(state, "stack"));
        Check.isTrue("a new director state", GamePlay.number(state, "time") < 0.1
                && "false".equals(GamePlay.raw(state, "endRequested")));
        Check.equal("the shared state as at load", "false", GamePlay.raw(state, "lockManage"));
        Check.isTrue("one music voice, the new game's", state.split("BGFSSound", -1).length == 2);
        old.testDestroy();
        oldView.testShutdown();
        play.frames(FPS / 2);
        Check.isTrue("the late destruction leaves the new game's sounds alone", !SoundEvents.take().contains("pool.release"));
        Check.isTrue("the new game's music plays", GamePlay.state().contains(MUSIC_PLAYING));
        play.runUntil("HelloWorld", 15);
        Check.equal("and it goes on to the title", "HelloWorld", GamePlay.scene());
        Check.equal("the saved settings were kept (the rating state of an earlier launch)", "true",
                    GamePlay.raw(GamePlay.state(), "rateUsManage"));
        Check.isTrue("the new activity runs", !activity.isFinishing());
    }

    private static void aContextNothingCanDrawOnShowsAMessage() {
        double before = GamePlay.number(GamePlay.state(), "time");
        GLSurfaceView.contextMaker = AndroidHostProbe::makeNoContext;
        play.view.testNewSurface(WIDTH, HEIGHT);
        play.frames(FPS / 2);
        View content = activity.contentView();
        Check.isTrue("a short message instead of a black screen", content instanceof TextView
                && ((TextView) content).getText().length() > 0);
        Check.equal("and the game is not driven on a context it cannot draw on", before,
                    GamePlay.number(GamePlay.state(), "time"));
    }

    // --- Helpers --------------------------------------------------------------------------

    private static PuppyDayActivity newActivity() {
        PuppyDayActivity made = new PuppyDayActivity();
        made.testCreate();
        return made;
    }

    private static List<Intent> waitForStarted(int count) {
        for (int i = 0; i < 100 && activity.testStarted().size() < count; i++) {
            GamePlay.sleep(10);
        }
        GamePlay.sleep(50);  // and nothing more arrives
        return activity.testStarted();
    }

    private static void screenshot(String name) {
        File file = new File(out, name);
        int[] colours = new int[1];
        play.view.testOnRendererThread(() -> colours[0] = AndroidHostProbe.screenshot(file.getPath()));
        Check.isTrue("screenshot " + name + " shows a drawn scene (" + colours[0] + " colours)", colours[0] > 40);
    }
}
