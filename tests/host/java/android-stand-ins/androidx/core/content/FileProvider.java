package androidx.core.content;

import android.content.Context;
import android.net.Uri;
import java.io.File;

/**
 * Stand-in for the support library's file provider: a content URI for a file under the one
 * path the app declares in res/xml/file_paths.xml (the cache directory's "shared/" folder, as
 * "shared_pictures"). Like the real one, a file outside it is refused with an exception.
 */
public class FileProvider {
    public static Uri getUriForFile(Context context, String authority, File file) {
        File root = new File(context.getCacheDir(), "shared");
        File parent = file.getAbsoluteFile().getParentFile();
        if (parent == null || !parent.equals(root.getAbsoluteFile())) {
            throw new IllegalArgumentException("Failed to find configured root that contains " + file);
        }
        return Uri.parse("content://" + authority + "/shared_pictures/" + file.getName());
    }
}
