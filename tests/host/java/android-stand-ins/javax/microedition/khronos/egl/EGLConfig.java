package javax.microedition.khronos.egl;

/** Stand-in: a surface configuration; the renderer callbacks receive it, config choosers pick one. */
public abstract class EGLConfig {}
