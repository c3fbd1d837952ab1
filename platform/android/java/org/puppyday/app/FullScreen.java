package org.puppyday.app;

import android.graphics.Insets;
import android.os.Build;
import android.view.DisplayCutout;
import android.view.View;
import android.view.Window;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import android.view.WindowManager;

/**
 * The game's window on the whole screen: the system bars hidden (a swipe from the edge shows
 * them for a moment, and they hide again by themselves), the content drawn edge to edge, and
 * the game's surface kept out of a display cut-out, whose strip stays black. Called on the UI
 * thread.
 */
final class FullScreen {
    private FullScreen() {}

    /** Hides the bars; again whenever the window regains the focus (after a dialog or a sheet). */
    @SuppressWarnings("deprecation")
    static void hideSystemBars(Window window) {
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.R) {
            window.setDecorFitsSystemWindows(false);
            WindowInsetsController bars = window.getInsetsController();
            if (bars != null) {
                bars.setSystemBarsBehavior(WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
                bars.hide(WindowInsets.Type.systemBars());
            }
        } else {
            window.getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                    | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                    | View.SYSTEM_UI_FLAG_LAYOUT_STABLE | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
                    | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
        }
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.P) {
            // The window may reach into the cut-out on the short edges; the padding below keeps
            // the game out of it, the same on every version.
            WindowManager.LayoutParams attributes = window.getAttributes();
            attributes.layoutInDisplayCutoutMode = WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
            window.setAttributes(attributes);
        }
    }

    /**
     * Pads `root` by the cut-out's insets, so its child (the game's surface) fills the rest of
     * the screen. The system bars are not padded for: they are hidden, and when a swipe shows
     * them they float over the game for a moment rather than resize it.
     */
    static void keepOutOfCutout(View root) {
        root.setOnApplyWindowInsetsListener((view, insets) -> {
            int[] cut = cutoutOf(insets);
            view.setPadding(cut[0], cut[1], cut[2], cut[3]);
            return insets;
        });
    }

    /** Left, top, right and bottom of the cut-out in pixels; zeros where there is none. */
    static int[] cutoutOf(WindowInsets insets) {
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.R) {
            Insets cut = insets.getInsets(WindowInsets.Type.displayCutout());
            return new int[] {cut.left, cut.top, cut.right, cut.bottom};
        }
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.P) {
            DisplayCutout cut = insets.getDisplayCutout();
            if (cut != null) {
                return new int[] {cut.getSafeInsetLeft(), cut.getSafeInsetTop(), cut.getSafeInsetRight(),
                                  cut.getSafeInsetBottom()};
            }
        }
        return new int[4];
    }
}
