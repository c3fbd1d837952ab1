package org.puppyday.test;

import java.io.File;
import org.puppyday.app.HostBackend;
import org.puppyday.app.PuppyDayActivity;

/** The host activity's services, recorded; the shared picture is recorded by its full path. */
final class RecordingHost implements HostBackend {
    static final File WRITABLE = new File("writable-dir");

    @Override public void showRatingPrompt() { CallLog.record(PuppyDayActivity.class); }
    @Override public void showAppOpenAd() { CallLog.record(PuppyDayActivity.class); }
    @Override public void showSponsorVideo() { CallLog.record(PuppyDayActivity.class); }
    @Override public void sharePicture(File picture) { CallLog.record(PuppyDayActivity.class, picture.getPath()); }
    @Override public File writableDirectory() { return WRITABLE; }
}
