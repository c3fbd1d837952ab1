package android.opengl;

import android.content.Context;
import android.view.View;
import java.util.ArrayDeque;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * Stand-in: a surface view with its own renderer thread, driven step by step by the test. As on
 * a device, the renderer's callbacks and the queued events run on that thread only, queued
 * events run before the next frame or surface, and pausing runs the events queued before it. The GL
 * context itself is made by the test's {@link ContextMaker} on the renderer thread.
 */
public class GLSurfaceView extends View {
    public static final int RENDERMODE_WHEN_DIRTY = 0;
    public static final int RENDERMODE_CONTINUOUSLY = 1;

    public interface Renderer {
        void onSurfaceCreated(javax.microedition.khronos.opengles.GL10 gl,
                              javax.microedition.khronos.egl.EGLConfig config);
        void onSurfaceChanged(javax.microedition.khronos.opengles.GL10 gl, int width, int height);
        void onDrawFrame(javax.microedition.khronos.opengles.GL10 gl);
    }

    public interface EGLConfigChooser {
        javax.microedition.khronos.egl.EGLConfig chooseConfig(javax.microedition.khronos.egl.EGL10 egl,
                                                              javax.microedition.khronos.egl.EGLDisplay display);
    }

    /** Test: makes a new GL context current on the renderer thread (the old one is gone). */
    public interface ContextMaker {
        boolean makeContext();
    }

    /** Test: set before the view gets its first surface. */
    public static volatile ContextMaker contextMaker;

    private final ExecutorService thread = Executors.newSingleThreadExecutor(r -> new Thread(r, "GLThread"));
    private final ArrayDeque<Runnable> events = new ArrayDeque<>();
    private Renderer renderer;
    private volatile boolean paused;
    private volatile boolean hasSurface;
    private volatile int renderMode = RENDERMODE_CONTINUOUSLY;
    private volatile boolean renderRequested;
    private int clientVersion;
    private EGLConfigChooser configChooser;
    private boolean preserveContext;

    public GLSurfaceView(Context context) { super(context); }

    public void setEGLContextClientVersion(int version) { clientVersion = version; }

    public void setEGLConfigChooser(EGLConfigChooser chooser) { configChooser = chooser; }

    public void setPreserveEGLContextOnPause(boolean preserve) { preserveContext = preserve; }

    public void setRenderer(Renderer r) { renderer = r; }

    public void setRenderMode(int mode) { renderMode = mode; }
    public int getRenderMode() { return renderMode; }
    public void requestRender() { renderRequested = true; }

    public void queueEvent(Runnable event) {
        synchronized (events) {
            events.add(event);
        }
    }

    public void onPause() {
        await(thread.submit(() -> {
            runEvents();
            paused = true;
        }));
    }

    public void onResume() { paused = false; }

    // --- Test handles -------------------------------------------------------------------

    public int testClientVersion() { return clientVersion; }
    public EGLConfigChooser testConfigChooser() { return configChooser; }
    public boolean testPreservesContext() { return preserveContext; }
    public boolean testIsPaused() { return paused; }
    public Renderer testRenderer() { return renderer; }

    /** A new surface with a new context (the first, or after the old context was lost). */
    public void testNewSurface(int width, int height) {
        await(thread.submit(() -> {
            runEvents();
            ContextMaker maker = contextMaker;
            if (maker == null || !maker.makeContext()) {
                throw new IllegalStateException("no GL context for the surface");
            }
            renderer.onSurfaceCreated(null, null);
            renderer.onSurfaceChanged(null, width, height);
            hasSurface = true;
        }));
    }

    /**
     * The surface changed size on the same context; also a surface coming back on the context
     * kept over a pause, which brings no creation call.
     */
    public void testResize(int width, int height) {
        await(thread.submit(() -> {
            runEvents();
            renderer.onSurfaceChanged(null, width, height);
            hasSurface = true;
        }));
    }

    /** The window's surface is destroyed (the app went behind another): no frames until one comes back. */
    public void testSurfaceLost() { await(thread.submit(() -> hasSurface = false)); }

    /**
     * `count` turns of the renderer thread: queued events, then a frame while not paused, with
     * a surface and (rendering only when dirty) a render requested.
     */
    public void testFrames(int count) {
        await(thread.submit(() -> {
            for (int i = 0; i < count; i++) {
                runEvents();
                boolean wanted = renderMode == RENDERMODE_CONTINUOUSLY || renderRequested;
                if (!paused && hasSurface && wanted) {
                    renderRequested = false;
                    renderer.onDrawFrame(null);
                }
            }
        }));
    }

    /** Runs `action` on the renderer thread and waits for it. */
    public void testOnRendererThread(Runnable action) { await(thread.submit(action)); }

    public void testShutdown() { thread.shutdownNow(); }

    private void runEvents() {
        while (true) {
            Runnable next;
            synchronized (events) {
                next = events.poll();
            }
            if (next == null) {
                return;
            }
            next.run();
        }
    }

    private static void await(Future<?> done) {
        try {
            done.get();
        } catch (Exception e) {
            throw new IllegalStateException("renderer thread failed", e);
        }
    }
}
