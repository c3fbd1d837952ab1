package android.media;

/** Stand-in: a focus request (API 26) as its builder made it. */
public final class AudioFocusRequest {
    private final int gain;
    private final AudioManager.OnAudioFocusChangeListener listener;

    private AudioFocusRequest(int gain, AudioManager.OnAudioFocusChangeListener listener) {
        this.gain = gain;
        this.listener = listener;
    }

    int testGain() { return gain; }
    AudioManager.OnAudioFocusChangeListener testListener() { return listener; }

    public static final class Builder {
        private final int gain;
        private AudioManager.OnAudioFocusChangeListener listener;

        public Builder(int focusGain) { gain = focusGain; }

        public Builder setAudioAttributes(AudioAttributes attributes) { return this; }
        public Builder setWillPauseWhenDucked(boolean pauseOnDuck) { return this; }
        public Builder setAcceptsDelayedFocusGain(boolean acceptsDelayedFocusGain) { return this; }

        public Builder setOnAudioFocusChangeListener(AudioManager.OnAudioFocusChangeListener l) {
            listener = l;
            return this;
        }

        public AudioFocusRequest build() { return new AudioFocusRequest(gain, listener); }
    }
}
