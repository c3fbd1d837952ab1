package android.media;

/**
 * Stand-in: audio focus, granted unless the test refuses it, and the listener the test calls
 * as the system would (focus lost to a call, given back after it).
 */
public class AudioManager {
    public static final int STREAM_MUSIC = 3;
    public static final int AUDIOFOCUS_GAIN = 1;
    public static final int AUDIOFOCUS_LOSS = -1;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT = -2;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK = -3;
    public static final int AUDIOFOCUS_REQUEST_FAILED = 0;
    public static final int AUDIOFOCUS_REQUEST_GRANTED = 1;

    public interface OnAudioFocusChangeListener {
        void onAudioFocusChange(int focusChange);
    }

    private volatile OnAudioFocusChangeListener holder;
    private volatile boolean refuse;
    private volatile String lastRequest = "";

    public int requestAudioFocus(AudioFocusRequest request) {
        lastRequest = "request " + request.testGain();
        return grant(request.testListener());
    }

    @Deprecated
    public int requestAudioFocus(OnAudioFocusChangeListener listener, int streamType, int durationHint) {
        lastRequest = "legacy request " + durationHint + " stream " + streamType;
        return grant(listener);
    }

    public int abandonAudioFocusRequest(AudioFocusRequest request) {
        holder = null;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    @Deprecated
    public int abandonAudioFocus(OnAudioFocusChangeListener listener) {
        holder = null;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    private int grant(OnAudioFocusChangeListener listener) {
        if (refuse) {
            return AUDIOFOCUS_REQUEST_FAILED;
        }
        holder = listener;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    // --- Test handles -------------------------------------------------------------------

    /** The system changes the focus of the app holding it; false when none holds it. */
    public boolean testFocusChange(int change) {
        OnAudioFocusChangeListener l = holder;
        if (l == null) {
            return false;
        }
        l.onAudioFocusChange(change);
        return true;
    }

    public boolean testHeld() { return holder != null; }
    public void testRefuse(boolean refuseRequests) { refuse = refuseRequests; }
    public String testLastRequest() { return lastRequest; }
}
