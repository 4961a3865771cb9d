// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT

// Linked into a judged build of the suite only: there a skipped test fails.
// CTest takes GoogleTest's skip line for a skip before any failure, so the
// test must fail before that line is printed. A listener appended after the
// result printer hears of a test's end first, and may still add a failure.

#include <gtest/gtest.h>

namespace {

class SkipFails : public testing::EmptyTestEventListener {
public:
  void OnTestEnd(const testing::TestInfo &test) override {
    if (test.result()->Skipped()) {
      ADD_FAILURE() << "skipped: a judged run runs every test it compiled";
    }
  }
};

// Appended before GoogleTest's main runs, so after the result printer.
[[maybe_unused]] const bool appended = []() noexcept {
  testing::UnitTest::GetInstance()->listeners().Append(new SkipFails);
  return true;
}();

} // namespace
