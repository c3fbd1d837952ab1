package android.view;

/** Stand-in: placement constants. */
public final class Gravity {
    public static final int CENTER = 0x11;

    private Gravity() {}
}
