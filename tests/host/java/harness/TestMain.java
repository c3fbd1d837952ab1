import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * Runs the host-bridge tests with the app's classes in a class loader of their own, as on a
 * device: the system class loader does not see them, so the native side must use the app's
 * loader to find them from a thread the VM did not start.
 *
 * <p>Usage: TestMain APP_CLASSES_DIR ARGUMENT [TEST_CLASS]. The test class (by default the
 * host-bridge tests, whose argument is the variant classes' folder) has a static
 * {@code int run(String argument)} that returns its number of failures.
 */
public final class TestMain {
    public static void main(String[] args) throws Exception {
        if (args.length != 2 && args.length != 3) {
            System.err.println("usage: TestMain APP_CLASSES_DIR ARGUMENT [TEST_CLASS]");
            System.exit(2);
        }
        String testClass = args.length == 3 ? args[2] : "org.puppyday.test.HostBridgeTests";
        URL app = new File(args[0]).toURI().toURL();
        int failed;
        try (URLClassLoader loader = new URLClassLoader(new URL[] {app}, TestMain.class.getClassLoader())) {
            Class<?> tests = Class.forName(testClass, true, loader);
            Method run = tests.getMethod("run", String.class);
            failed = (Integer) run.invoke(null, args[1]);
        }
        System.exit(failed == 0 ? 0 : 1);
    }
}
