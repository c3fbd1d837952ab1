package android.os;

/** Stand-in: the system's API level, from the property "org.puppyday.test.sdk" (test; 36 if unset). */
public final class Build {
    private Build() {}

    public static final class VERSION {
        private VERSION() {}

        // Final as on a device, but not a compile-time constant, so one build of the host runs
        // as a new or an old system.
        public static final int SDK_INT = Integer.getInteger("org.puppyday.test.sdk", 36);
    }

    public static final class VERSION_CODES {
        private VERSION_CODES() {}

        public static final int N = 24;
        public static final int O = 26;
        public static final int P = 28;
        public static final int R = 30;
        public static final int TIRAMISU = 33;
    }
}
