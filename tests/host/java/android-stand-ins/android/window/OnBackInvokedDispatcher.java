package android.window;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in: the window's back dispatcher (API 33). The test plays a back gesture with
 * {@link #testBack}, which reaches the registered callback of the highest priority, as the
 * system does; with none registered it reports false (the system would then leave the app).
 */
public final class OnBackInvokedDispatcher {
    public static final int PRIORITY_DEFAULT = 0;
    public static final int PRIORITY_OVERLAY = 1000000;

    private final List<OnBackInvokedCallback> callbacks = new ArrayList<>();
    private final List<Integer> priorities = new ArrayList<>();

    public synchronized void registerOnBackInvokedCallback(int priority, OnBackInvokedCallback callback) {
        unregisterOnBackInvokedCallback(callback);
        callbacks.add(callback);
        priorities.add(priority);
    }

    public synchronized void unregisterOnBackInvokedCallback(OnBackInvokedCallback callback) {
        int at = callbacks.indexOf(callback);
        if (at >= 0) {
            callbacks.remove(at);
            priorities.remove(at);
        }
    }

    /** Test: a finished back gesture; false when no callback took it. */
    public boolean testBack() {
        OnBackInvokedCallback chosen = null;
        synchronized (this) {
            int best = Integer.MIN_VALUE;
            for (int i = callbacks.size() - 1; i >= 0; i--) {
                if (priorities.get(i) > best) {
                    best = priorities.get(i);
                    chosen = callbacks.get(i);
                }
            }
        }
        if (chosen == null) {
            return false;
        }
        chosen.onBackInvoked();
        return true;
    }

    /** Test: how many callbacks are registered. */
    public synchronized int testCount() { return callbacks.size(); }
}
