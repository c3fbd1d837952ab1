package android.content;

import android.net.Uri;

/** Stand-in: clip data naming one URI, which carries an intent's URI grant through a chooser. */
public final class ClipData {
    private final Uri uri;

    private ClipData(Uri uri) { this.uri = uri; }

    public static ClipData newRawUri(CharSequence label, Uri uri) { return new ClipData(uri); }

    /** Test: the URI it names. */
    public Uri testUri() { return uri; }
}
