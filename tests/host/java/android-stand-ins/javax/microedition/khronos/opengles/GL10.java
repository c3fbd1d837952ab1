package javax.microedition.khronos.opengles;

/** Stand-in: the renderer callbacks receive it and never use it. */
public interface GL10 {}
