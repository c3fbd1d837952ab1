package android.media;

import java.io.FileDescriptor;

/** Stand-in: prepares on another thread, as prepareAsync does on a device; calls are recorded. */
public final class MediaPlayer {
    public interface OnPreparedListener {
        void onPrepared(MediaPlayer mp);
    }

    private OnPreparedListener listener;
    private long length;
    private boolean looping;

    public void setDataSource(FileDescriptor fd, long offset, long length) { this.length = length; }
    public void setAudioAttributes(AudioAttributes attributes) {}
    public void setLooping(boolean loop) { looping = loop; }
    public void setVolume(float left, float right) {}
    public void setOnPreparedListener(OnPreparedListener l) { listener = l; }

    public void prepareAsync() {
        SoundEvents.record("player.prepare " + length + " bytes" + (looping ? " looping" : ""));
        Thread preparer = new Thread(() -> {
            OnPreparedListener l = listener;
            if (l != null) {
                l.onPrepared(this);
            }
        }, "media-player-prepare");
        preparer.start();
    }

    public void start() { SoundEvents.record("player.start"); }
    public void pause() { SoundEvents.record("player.pause"); }
    public void release() { SoundEvents.record("player.release"); }
}
