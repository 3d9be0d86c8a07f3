#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/listeners.h"

using plat::ListenerList;

TEST(Listeners, ATagIsRegisteredOnce) {
    ListenerList<int> list;
    int sum = 0;
    EXPECT_TRUE(list.add("run", [&](int v) { sum += v; }));
    EXPECT_FALSE(list.add("run", [&](int v) { sum += 100 * v; }));  // ignored, the first stays
    EXPECT_TRUE(list.has("run"));
    EXPECT_EQ(list.count(), 1u);
    list.dispatch(2);
    EXPECT_EQ(sum, 2);
    EXPECT_TRUE(list.remove("run"));
    EXPECT_FALSE(list.remove("run"));
    EXPECT_FALSE(list.has("run"));
    list.dispatch(2);
    EXPECT_EQ(sum, 2);
    EXPECT_TRUE(list.add("run", [&](int v) { sum += 10 * v; }));  // free again
    list.dispatch(1);
    EXPECT_EQ(sum, 12);
}

// The run's handlers remove and re-add each other from inside a dispatch.
TEST(Listeners, ChangesDuringADispatch) {
    ListenerList<> list;
    std::string log;

    // "a" removes "b", which is after it: b is not called any more.
    list.add("a", [&] { log += "a"; list.remove("b"); });
    list.add("b", [&] { log += "b"; });
    list.dispatch();
    EXPECT_EQ(log, "a");
    list.dispatch();
    EXPECT_EQ(log, "aa");
    list.remove("a");

    // A listener removes itself: called this time, never again.
    log.clear();
    list.add("self", [&] { log += "s"; list.remove("self"); });
    list.add("after", [&] { log += "x"; });
    list.dispatch();
    list.dispatch();
    EXPECT_EQ(log, "sxx");
    list.remove("after");

    // A listener added during a dispatch waits for the next one.
    log.clear();
    list.add("adder", [&] {
        log += "a";
        list.add("late", [&] { log += "l"; });
    });
    list.dispatch();
    EXPECT_EQ(log, "a");
    list.dispatch();
    EXPECT_EQ(log, "aal");
    list.remove("adder");
    list.remove("late");

    // Remove and re-add under the same tag from inside: the new one runs next time only.
    log.clear();
    list.add("swap", [&] {
        log += "1";
        list.remove("swap");
        list.add("swap", [&] { log += "2"; });
    });
    list.dispatch();
    list.dispatch();
    list.dispatch();
    EXPECT_EQ(log, "122");
    EXPECT_EQ(list.count(), 1u);
}

TEST(Listeners, ANestedDispatchIsSafe) {
    ListenerList<int> list;
    std::string log;
    list.add("outer", [&](int depth) {
        log += "o" + std::to_string(depth);
        if (depth == 0) {
            list.dispatch(1);
            list.remove("outer");
        }
    });
    list.add("inner", [&](int depth) { log += "i" + std::to_string(depth); });
    list.dispatch(0);
    EXPECT_EQ(log, "o0o1i1i0");
    EXPECT_EQ(list.count(), 1u);
    list.dispatch(5);
    EXPECT_EQ(log, "o0o1i1i0i5");
}
