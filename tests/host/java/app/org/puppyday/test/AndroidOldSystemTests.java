package org.puppyday.test;

import android.content.Context;
import android.graphics.Insets;
import android.media.AudioManager;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.view.KeyEvent;
import android.view.View;
import android.view.WindowInsets;
import android.widget.FrameLayout;
import java.util.Arrays;
import org.puppyday.ads.AdsBridge;
import org.puppyday.app.PuppyDayActivity;

/**
 * The same host on an old system (API 24, run with "org.puppyday.test.sdk" set): no back
 * callbacks, so the back key is the way back with the same meaning; the bars hidden by the
 * old flags; the audio focus asked for by the old call; no cut-outs to keep out of.
 */
public final class AndroidOldSystemTests {
    private static final int WIDTH = 1920;
    private static final int HEIGHT = 1080;

    private AndroidOldSystemTests() {}

    public static int run(String outDir) {
        Check.equal("the system this run plays", 24, Build.VERSION.SDK_INT);
        GLSurfaceView.contextMaker = AndroidHostProbe::makeContext;
        AdsBridge.setBackend(null);
        PuppyDayActivity activity = new PuppyDayActivity();
        activity.testCreate();
        FrameLayout root = (FrameLayout) activity.contentView();
        GamePlay play = new GamePlay((GLSurfaceView) root.getChildAt(0), WIDTH, HEIGHT);

        Check.equal("no back callback before API 33", 0, activity.getOnBackInvokedDispatcher().testCount());
        int immersive = View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_FULLSCREEN;
        Check.equal("the bars hidden, back by themselves after a swipe", immersive,
                    activity.getWindow().getDecorView().testSystemUiVisibility() & immersive);
        root.testApplyInsets(WindowInsets.forTest(Insets.of(96, 0, 0, 0)));
        Check.equal("no cut-out insets are read before API 28", "[0, 0, 0, 0]", Arrays.toString(root.testPadding()));

        play.view.testOnRendererThread(AndroidHostProbe::drawOffscreen);
        activity.testResume();
        AudioManager audio = (AudioManager) activity.getSystemService(Context.AUDIO_SERVICE);
        Check.equal("the focus asked for the old way, for the music stream", "legacy request 1 stream 3",
                    audio.testLastRequest());
        play.view.testNewSurface(WIDTH, HEIGHT);
        play.runUntil("HelloWorld", 15);
        play.frames(GamePlay.FPS * 2);
        play.tap(0, 514, 165);
        play.runUntil("LevelScreen", 5);
        Check.equal("play opens the level map", "LevelScreen", GamePlay.scene());

        Check.isTrue("the back key is taken on the way down", activity.onKeyDown(KeyEvent.KEYCODE_BACK,
                new KeyEvent(KeyEvent.ACTION_DOWN, KeyEvent.KEYCODE_BACK)));
        Check.isTrue("and answered on the way up", activity.onKeyUp(KeyEvent.KEYCODE_BACK,
                new KeyEvent(KeyEvent.ACTION_UP, KeyEvent.KEYCODE_BACK)));
        play.runUntil("HelloWorld", 5);
        Check.equal("back on the map opens the title, as the back callback does", "HelloWorld", GamePlay.scene());
        play.view.testShutdown();
        return Check.summary();
    }
}
