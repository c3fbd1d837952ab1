package android.view;

/** Stand-in: shows and hides system bars (API 30); the test reads what is hidden and how. */
public final class WindowInsetsController {
    public static final int BEHAVIOR_DEFAULT = 1;
    public static final int BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE = 2;

    private int hidden;
    private int behavior = BEHAVIOR_DEFAULT;

    public void hide(int types) { hidden |= types; }
    public void show(int types) { hidden &= ~types; }
    public void setSystemBarsBehavior(int newBehavior) { behavior = newBehavior; }
    public int getSystemBarsBehavior() { return behavior; }

    /** Test: the bar types hidden now. */
    public int testHidden() { return hidden; }
}
