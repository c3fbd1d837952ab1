package android.os;

/** Stand-in: saved state is never used by the host. */
public final class Bundle {}
