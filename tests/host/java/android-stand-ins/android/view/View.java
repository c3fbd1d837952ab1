package android.view;

import android.content.Context;

/** Stand-in: a view gets touches and can take the focus. */
public class View {
    public View(Context context) {}

    public boolean onTouchEvent(MotionEvent event) { return false; }
    public void setFocusableInTouchMode(boolean focusable) {}
}
