package android.content.res;

import java.io.Closeable;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.IOException;

/** Stand-in: an asset opened as a whole file. */
public final class AssetFileDescriptor implements Closeable {
    private final FileInputStream stream;
    private final long length;

    AssetFileDescriptor(FileInputStream stream, long length) {
        this.stream = stream;
        this.length = length;
    }

    public FileDescriptor getFileDescriptor() throws IOException { return stream.getFD(); }
    public long getStartOffset() { return 0; }
    public long getLength() { return length; }

    @Override
    public void close() throws IOException { stream.close(); }
}
