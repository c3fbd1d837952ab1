package android.net;

import android.os.Parcelable;

/** Stand-in: an immutable URI; only its text is kept. */
public abstract class Uri implements Parcelable {
    public static Uri parse(String text) {
        return new Uri() {
            @Override
            public String toString() { return text; }
        };
    }

    public String getScheme() {
        String text = toString();
        int colon = text.indexOf(':');
        return colon > 0 ? text.substring(0, colon) : null;
    }
}
