package android.view;

import android.content.Context;
import java.util.ArrayList;
import java.util.List;

/** Stand-in: a view holding others. */
public abstract class ViewGroup extends View {
    private final List<View> children = new ArrayList<>();

    protected ViewGroup(Context context) { super(context); }

    public void addView(View child) { children.add(child); }
    public int getChildCount() { return children.size(); }
    public View getChildAt(int index) { return children.get(index); }
}
