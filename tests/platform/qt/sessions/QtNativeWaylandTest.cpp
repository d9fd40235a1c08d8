#include <gtest/gtest.h>
TEST(QtNativeWaylandTest, Pending) {
  GTEST_SKIP() << "pending";
}
