package android.media;

import java.util.ArrayList;
import java.util.List;

/** Test: what the sound stand-ins were asked to do, in order ("pool.play 3 BGFSSound.mp3"). */
public final class SoundEvents {
    private static final List<String> events = new ArrayList<>();

    private SoundEvents() {}

    static synchronized void record(String event) { events.add(event); }

    /** Everything recorded since the last call. */
    public static synchronized List<String> take() {
        List<String> taken = new ArrayList<>(events);
        events.clear();
        return taken;
    }
}
