package android.widget;

import android.content.Context;
import android.view.ViewGroup;

/** Stand-in: children stacked inside the padding. */
public class FrameLayout extends ViewGroup {
    public FrameLayout(Context context) { super(context); }
}
