package android.view;

/** Stand-in: a touch event with one or more pointers, made by the test with {@link #forTest}. */
public final class MotionEvent {
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;

    private final int actionMasked;
    private final int actionIndex;
    private final int[] ids;
    private final float[] xs;
    private final float[] ys;

    private MotionEvent(int actionMasked, int actionIndex, int[] ids, float[] xs, float[] ys) {
        this.actionMasked = actionMasked;
        this.actionIndex = actionIndex;
        this.ids = ids.clone();
        this.xs = xs.clone();
        this.ys = ys.clone();
    }

    /** Test: pointers by index with their ids and surface pixels (y down). */
    public static MotionEvent forTest(int actionMasked, int actionIndex, int[] ids, float[] xs, float[] ys) {
        return new MotionEvent(actionMasked, actionIndex, ids, xs, ys);
    }

    public int getActionMasked() { return actionMasked; }
    public int getActionIndex() { return actionIndex; }
    public int getPointerCount() { return ids.length; }
    public int getPointerId(int index) { return ids[index]; }
    public float getX(int index) { return xs[index]; }
    public float getY(int index) { return ys[index]; }
}
