package android.view;

import android.content.Context;

/** Stand-in: a view gets touches, can take the focus, has padding and window-inset handling. */
public class View {
    public static final int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 0x00000002;
    public static final int SYSTEM_UI_FLAG_FULLSCREEN = 0x00000004;
    public static final int SYSTEM_UI_FLAG_LAYOUT_STABLE = 0x00000100;
    public static final int SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 0x00000200;
    public static final int SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 0x00000400;
    public static final int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 0x00001000;

    public interface OnApplyWindowInsetsListener {
        WindowInsets onApplyWindowInsets(View v, WindowInsets insets);
    }

    private final Context context;
    private OnApplyWindowInsetsListener insetsListener;
    private int systemUiVisibility;
    private final int[] padding = new int[4];

    public View(Context context) { this.context = context; }

    public Context getContext() { return context; }
    public boolean onTouchEvent(MotionEvent event) { return false; }
    public void setFocusableInTouchMode(boolean focusable) {}
    public void setKeepScreenOn(boolean keepScreenOn) {}
    public void setBackgroundColor(int color) {}

    public void setPadding(int left, int top, int right, int bottom) {
        padding[0] = left;
        padding[1] = top;
        padding[2] = right;
        padding[3] = bottom;
    }

    public void setOnApplyWindowInsetsListener(OnApplyWindowInsetsListener listener) { insetsListener = listener; }

    /** @deprecated as on a device from API 30: the window's insets controller replaces it. */
    @Deprecated
    public void setSystemUiVisibility(int visibility) { systemUiVisibility = visibility; }

    /** @deprecated as on a device from API 30. */
    @Deprecated
    public int getSystemUiVisibility() { return systemUiVisibility; }

    // --- Test handles -------------------------------------------------------------------

    /** The system hands the view new insets (a cut-out, a rotation). */
    public WindowInsets testApplyInsets(WindowInsets insets) {
        return insetsListener != null ? insetsListener.onApplyWindowInsets(this, insets) : insets;
    }

    public int[] testPadding() { return padding.clone(); }
    public int testSystemUiVisibility() { return systemUiVisibility; }
}
