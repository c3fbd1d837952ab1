package org.puppyday.app;

import android.app.Activity;
import android.content.ClipData;
import android.content.Intent;
import android.net.Uri;
import android.util.Log;
import androidx.core.content.FileProvider;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * Offers a saved picture to the system's share sheet. The picture is copied into the cache's
 * "shared/" folder, the only folder the app's file provider names (res/xml/file_paths.xml), so
 * no other file of the app (its settings) can ever be reached through a shared URI; the
 * receiving app gets read access to that one URI only. The copy runs on a thread of its own;
 * the sheet opens on the UI thread.
 */
final class ShareSheet {
    static final String SHARED_FOLDER = "shared";
    static final String AUTHORITY_SUFFIX = ".fileprovider";

    private static final String TAG = "PuppyDay";

    private ShareSheet() {}

    static void offer(Activity activity, File picture) {
        Thread copier = new Thread(() -> {
            File shared = copyForSharing(activity, picture);
            if (shared != null) {
                activity.runOnUiThread(() -> open(activity, shared));
            }
        }, "share-picture");
        copier.start();
    }

    private static File copyForSharing(Activity activity, File picture) {
        File folder = new File(activity.getCacheDir(), SHARED_FOLDER);
        if (!folder.isDirectory() && !folder.mkdirs()) {
            Log.w(TAG, "cannot share " + picture.getName() + ": no folder for shared pictures");
            return null;
        }
        File copy = new File(folder, picture.getName());
        try (InputStream in = new FileInputStream(picture); OutputStream out = new FileOutputStream(copy)) {
            byte[] buffer = new byte[64 * 1024];
            for (int n = in.read(buffer); n > 0; n = in.read(buffer)) {
                out.write(buffer, 0, n);
            }
        } catch (IOException e) {
            Log.w(TAG, "cannot share " + picture.getName() + ": " + e.getMessage());
            return null;
        }
        return copy;
    }

    private static void open(Activity activity, File shared) {
        Uri uri;
        try {
            uri = FileProvider.getUriForFile(activity, activity.getPackageName() + AUTHORITY_SUFFIX, shared);
        } catch (IllegalArgumentException e) {
            Log.w(TAG, "cannot share " + shared.getName() + ": " + e.getMessage());
            return;
        }
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("image/png");
        send.putExtra(Intent.EXTRA_STREAM, uri);
        // The clip data carries the read grant through the chooser to the app picked in it.
        send.setClipData(ClipData.newRawUri("", uri));
        send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        Intent chooser = Intent.createChooser(send, null);
        chooser.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        activity.startActivity(chooser);
    }
}
