package android.window;

/** Stand-in: the platform's back callback (API 33). */
public interface OnBackInvokedCallback {
    void onBackInvoked();
}
