package org.puppyday.test;

import java.util.Objects;

/** A small assertion harness: counts checks, prints each failure, ends with a summary line. */
final class Check {
    private static int passed;
    private static int failed;

    private Check() {}

    static void equal(String what, Object expected, Object actual) {
        if (Objects.equals(expected, actual)) {
            passed++;
        } else {
            failed++;
            System.out.println("FAIL " + what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    static void isTrue(String what, boolean condition) {
        equal(what, true, condition);
    }

    /** Prints "N passed, M failed" and returns the number of failures. */
    static int summary() {
        System.out.println(passed + " passed, " + failed + " failed");
        return failed;
    }
}
