package android.content;

import android.os.Parcelable;
import java.util.HashMap;
import java.util.Map;

/** Stand-in: an action with a type, extras, flags and clip data, read back by the test. */
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_STREAM = "android.intent.extra.STREAM";
    public static final String EXTRA_INTENT = "android.intent.extra.INTENT";
    public static final String EXTRA_TITLE = "android.intent.extra.TITLE";
    public static final int FLAG_GRANT_READ_URI_PERMISSION = 0x00000001;
    public static final int FLAG_ACTIVITY_NEW_TASK = 0x10000000;

    private final String action;
    private String type;
    private int flags;
    private ClipData clip;
    private final Map<String, Object> extras = new HashMap<>();

    public Intent(String action) { this.action = action; }

    public static Intent createChooser(Intent target, CharSequence title) {
        Intent chooser = new Intent(ACTION_CHOOSER);
        chooser.extras.put(EXTRA_INTENT, target);
        chooser.extras.put(EXTRA_TITLE, title);
        return chooser;
    }

    public String getAction() { return action; }
    public String getType() { return type; }
    public int getFlags() { return flags; }
    public ClipData getClipData() { return clip; }

    public Intent setType(String newType) {
        type = newType;
        return this;
    }

    public Intent addFlags(int more) {
        flags |= more;
        return this;
    }

    public void setClipData(ClipData newClip) { clip = newClip; }

    public Intent putExtra(String name, Parcelable value) {
        extras.put(name, value);
        return this;
    }

    /** Test: an extra as it was put. */
    public Object testExtra(String name) { return extras.get(name); }
}
