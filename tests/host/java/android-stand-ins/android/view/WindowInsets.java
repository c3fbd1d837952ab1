package android.view;

import android.graphics.Insets;

/** Stand-in: the window's insets; the test makes them with a display cut-out. */
public final class WindowInsets {
    public static final WindowInsets CONSUMED = new WindowInsets(Insets.NONE);

    private final Insets cutout;

    private WindowInsets(Insets cutout) { this.cutout = cutout; }

    /** Test: insets of a screen whose cut-out covers `cutout`. */
    public static WindowInsets forTest(Insets cutout) { return new WindowInsets(cutout); }

    public static final class Type {
        private Type() {}

        public static int statusBars() { return 1; }
        public static int navigationBars() { return 1 << 1; }
        public static int displayCutout() { return 1 << 7; }
        public static int systemBars() { return statusBars() | navigationBars() | (1 << 2); }
    }

    public Insets getInsets(int typeMask) {
        return (typeMask & Type.displayCutout()) != 0 ? cutout : Insets.NONE;
    }

    public DisplayCutout getDisplayCutout() {
        return cutout == Insets.NONE ? null : new DisplayCutout(cutout);
    }
}
