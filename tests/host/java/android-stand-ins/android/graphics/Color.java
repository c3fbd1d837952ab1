package android.graphics;

/** Stand-in: the colour constants the host uses. */
public final class Color {
    public static final int BLACK = 0xFF000000;
    public static final int WHITE = 0xFFFFFFFF;

    private Color() {}
}
