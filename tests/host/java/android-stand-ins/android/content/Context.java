package android.content;

import android.content.res.AssetManager;
import java.io.File;

/**
 * Stand-in: the app's assets and files directory come from the system properties
 * "org.puppyday.test.assetDir" and "org.puppyday.test.filesDir" (test).
 */
public class Context {
    private final AssetManager assets = new AssetManager(new File(System.getProperty("org.puppyday.test.assetDir", ".")));

    public AssetManager getAssets() { return assets; }

    public File getFilesDir() {
        File dir = new File(System.getProperty("org.puppyday.test.filesDir", "files"));
        dir.mkdirs();
        return dir;
    }
}
