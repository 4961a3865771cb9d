// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT

// The suite's main in a judged build, in which a skipped test fails. CTest
// takes GoogleTest's skip line for a skip before any failure, so the test must
// fail before that line is printed: a listener appended after the result
// printer hears of a test's end first, and may still add a failure.

#include <gtest/gtest.h>

#include <memory>

namespace {

class SkipFails : public testing::EmptyTestEventListener {
public:
  void OnTestEnd(const testing::TestInfo &test) override {
    if (test.result()->Skipped()) {
      ADD_FAILURE() << "skipped: a judged run runs every test it compiled";
    }
  }
};

} // namespace

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  // The listeners own it.
  testing::UnitTest::GetInstance()->listeners().Append(
      std::make_unique<SkipFails>().release());
  return RUN_ALL_TESTS();
}
