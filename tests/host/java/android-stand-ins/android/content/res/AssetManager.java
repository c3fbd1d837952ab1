package android.content.res;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;

/** Stand-in: the package's assets are the files of one folder. */
public final class AssetManager {
    private final File root;

    public AssetManager(File root) { this.root = root; }

    public AssetFileDescriptor openFd(String fileName) throws IOException {
        File file = new File(root, fileName);
        if (!file.isFile()) {
            throw new FileNotFoundException(fileName);
        }
        return new AssetFileDescriptor(new FileInputStream(file), file.length());
    }
}
