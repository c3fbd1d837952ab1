package android.media;

import android.content.res.AssetFileDescriptor;

/** Stand-in: samples load on another thread, as on a device; every call is recorded. */
public final class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    private OnLoadCompleteListener listener;
    private int nextSample = 1;
    private int nextStream = 1;

    private SoundPool() {}

    public static final class Builder {
        public Builder setMaxStreams(int streams) { return this; }
        public Builder setAudioAttributes(AudioAttributes attributes) { return this; }
        public SoundPool build() { return new SoundPool(); }
    }

    public void setOnLoadCompleteListener(OnLoadCompleteListener l) { listener = l; }

    public int load(AssetFileDescriptor fd, int priority) {
        final int sample;
        synchronized (this) {
            sample = nextSample++;
        }
        long length = fd.getLength();
        SoundEvents.record("pool.load " + sample + " " + length + " bytes");
        Thread loader = new Thread(() -> {
            OnLoadCompleteListener l = listener;
            if (l != null) {
                l.onLoadComplete(this, sample, length > 0 ? 0 : 1);
            }
        }, "sound-pool-loader");
        loader.start();
        return sample;
    }

    public synchronized int play(int sample, float left, float right, int priority, int loop, float rate) {
        int stream = nextStream++;
        SoundEvents.record("pool.play sample " + sample + " stream " + stream + " volume " + left);
        return stream;
    }

    public void pause(int stream) { SoundEvents.record("pool.pause " + stream); }
    public void resume(int stream) { SoundEvents.record("pool.resume " + stream); }
    public void stop(int stream) { SoundEvents.record("pool.stop " + stream); }
    public void release() { SoundEvents.record("pool.release"); }

}
