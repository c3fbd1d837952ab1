package org.puppyday.test;

import java.util.ArrayList;
import java.util.List;

/**
 * What reached the host's classes: one line per static method called, with the method's real
 * name and JNI descriptor read from the call stack, and its arguments.
 */
final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    /** Records the call of the nearest method of `hostClass` on the stack: "name(IIII)V 1,2,3,4". */
    static synchronized void record(Class<?> hostClass, Object... args) {
        String method = StackWalker.getInstance(StackWalker.Option.RETAIN_CLASS_REFERENCE)
                .walk(frames -> frames.filter(f -> f.getDeclaringClass() == hostClass)
                        .findFirst()
                        .map(f -> f.getMethodName() + f.getDescriptor())
                        .orElse("?"));
        StringBuilder line = new StringBuilder(method);
        for (int i = 0; i < args.length; i++) {
            line.append(i == 0 ? " " : ",").append(args[i]);
        }
        calls.add(line.toString());
    }

    /** The calls since the last take, joined by "; ". */
    static synchronized String take() {
        String joined = String.join("; ", calls);
        calls.clear();
        return joined;
    }
}
