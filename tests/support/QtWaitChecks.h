#pragma once
// QTest's waiting checks report a failure to QTest's own log, which GoogleTest never reads: a
// wait that timed out would only leave the test early, and the test would pass. These keep
// QTest's names and its waiting, and fail the GoogleTest test instead.
#include "tests/support/TestWait.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

// The longest a wait may last, 0 for no bound: a fault run bounds every wait once its fault has
// fired, as the flow then waits for what may never come.
inline int &testWaitBound()
{
    static int bound = 0;
    return bound;
}
inline int testWaitMs(int ms) { return testWaitBound() > 0 && testWaitBound() < ms ? testWaitBound() : ms; }

#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                    \
    ASSERT_TRUE(testWaitFor([&]() { return bool(expr); }, testWaitMs(timeout))) << "waited for " #expr

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)

#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                         \
    do {                                                                                           \
        testWaitFor([&]() { return (expr) == (expected); }, testWaitMs(timeout));                          \
        ASSERT_EQ(expr, expected) << "waited for " #expr;                                          \
    } while (false)

#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 5000)
