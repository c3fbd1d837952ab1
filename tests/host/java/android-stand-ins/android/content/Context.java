package android.content;

import android.content.res.AssetManager;
import android.media.AudioManager;
import java.io.File;

/**
 * Stand-in: the app's assets and files directory come from the system properties
 * "org.puppyday.test.assetDir" and "org.puppyday.test.filesDir" (test); the cache directory
 * is "cache" beside the files directory. One audio manager serves the whole process, as the
 * system's does.
 */
public class Context {
    public static final String AUDIO_SERVICE = "audio";

    private static final AudioManager AUDIO = new AudioManager();

    private final AssetManager assets = new AssetManager(new File(System.getProperty("org.puppyday.test.assetDir", ".")));

    public AssetManager getAssets() { return assets; }

    public File getFilesDir() {
        File dir = new File(System.getProperty("org.puppyday.test.filesDir", "files"));
        dir.mkdirs();
        return dir;
    }

    public File getCacheDir() {
        File dir = new File(getFilesDir().getAbsoluteFile().getParentFile(), "cache");
        dir.mkdirs();
        return dir;
    }

    public String getPackageName() { return "org.puppyday.app"; }

    public Object getSystemService(String name) { return AUDIO_SERVICE.equals(name) ? AUDIO : null; }

    public void startActivity(Intent intent) {}
}
