package android.widget;

import android.content.Context;
import android.view.View;

/** Stand-in: a line of text. */
public class TextView extends View {
    private CharSequence text = "";

    public TextView(Context context) { super(context); }

    public void setText(CharSequence newText) { text = newText; }
    public CharSequence getText() { return text; }
    public void setTextColor(int color) {}
    public void setTextSize(float size) {}
    public void setGravity(int gravity) {}
}
