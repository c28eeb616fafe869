#pragma once
// Included ahead of every test source (quorvel_add_test). Qt Test's QTRY_ macros give up
// after five seconds unless told otherwise. The waits in these tests are for events that come
// within milliseconds on a quiet machine, but the tests also run under the sanitizers and on
// shared machines that are sometimes very busy, where five seconds is a guess that can fail.
// Here the default is 30 seconds: a wait that is met still ends as soon as its condition
// holds; only a failing one takes the whole time (three times over, since Qt Test then waits
// twice as long again to say how long would have been enough).

#include <QtTest/qtestcase.h>

#define QUORVEL_EVENT_WAIT_MS 30000

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, QUORVEL_EVENT_WAIT_MS)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                      \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, QUORVEL_EVENT_WAIT_MS)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected)                                                               \
    QTRY_COMPARE_WITH_TIMEOUT(expr, expected, QUORVEL_EVENT_WAIT_MS)
// The ordered comparisons, through the macro Qt Test builds them on.
#define QUORVEL_TRY_OP(left, right, op, opId)                                                      \
    QTRY_COMPARE_OP_WITH_TIMEOUT_IMPL(left, right, op, opId, QUORVEL_EVENT_WAIT_MS)
#undef QTRY_COMPARE_EQ
#define QTRY_COMPARE_EQ(left, right) QUORVEL_TRY_OP(left, right, ==, Equal)
#undef QTRY_COMPARE_NE
#define QTRY_COMPARE_NE(left, right) QUORVEL_TRY_OP(left, right, !=, NotEqual)
#undef QTRY_COMPARE_LT
#define QTRY_COMPARE_LT(left, right) QUORVEL_TRY_OP(left, right, <, LessThan)
#undef QTRY_COMPARE_LE
#define QTRY_COMPARE_LE(left, right) QUORVEL_TRY_OP(left, right, <=, LessThanOrEqual)
#undef QTRY_COMPARE_GT
#define QTRY_COMPARE_GT(left, right) QUORVEL_TRY_OP(left, right, >, GreaterThan)
#undef QTRY_COMPARE_GE
#define QTRY_COMPARE_GE(left, right) QUORVEL_TRY_OP(left, right, >=, GreaterThanOrEqual)
