// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT

// Black-box tests: each case starts the built fruitReport with a real argument
// vector (no shell) and checks standard output, standard error and the exit
// status as a whole.

#include "process.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using process::Outcome;
using process::Output;
using process::Start;

// The program under test: the one the build named, or another build of it
// named in FRUITREPORT_PROGRAM_OVERRIDE when the suite runs, for the same
// target or for another of the same system (whose programs this machine
// starts too); FRUITREPORT_POINTER_OVERRIDE then gives that target's pointer
// width, where it is not the build's.
const char *overridden(const char *name) noexcept {
  const char *const value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

const char *const program = []() noexcept {
  const char *const other = overridden("FRUITREPORT_PROGRAM_OVERRIDE");
  return other != nullptr ? other : FRUITREPORT_BINARY;
}();

Outcome runProgram(const std::vector<std::string> &args,
                   const Start &start = {}) {
  return process::run(program, args, start);
}

testing::AssertionResult exitedWith(const Outcome &run, int code) {
  if (run.signal != 0) {
    return testing::AssertionFailure() << "killed by signal " << run.signal;
  }
  if (run.exitCode == code) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "exit status " << run.exitCode << ", not " << code;
}

// The report's first line, the storage size of the domestic list and of one
// entry, for the width of a text reference on the target whose program is
// judged, as the build was told it or the run overrides it; not this suite's
// own, since the program may be built for another target. A width other than
// 4 or 8 expects a line no program prints, so that every report case fails
// and shows it.
static_assert(FRUITREPORT_POINTER_WIDTH == sizeof(std::uint32_t) ||
                  FRUITREPORT_POINTER_WIDTH == sizeof(std::uint64_t),
              "a text reference is 32 or 64 bits wide");
std::string firstLine() {
  const char *const other = overridden("FRUITREPORT_POINTER_OVERRIDE");
  const std::string width =
      other != nullptr ? other : std::to_string(FRUITREPORT_POINTER_WIDTH);
  if (width == "4") {
    return "28 4";
  }
  if (width == "8") {
    return "56 8";
  }
  return "(FRUITREPORT_POINTER_OVERRIDE is " + width + ", not 4 or 8)";
}

// The report as it must read for a converted argument, a line an entry, each
// with the platform's line break.
std::vector<std::string> expectedLines(int value) {
  const std::vector<std::string> domestic = {
      "avocado", "strawberry", "lemon",     "apple",
      "pear",    "orange",     "grapefruit"};
  const std::vector<std::string> tropical = {"banana",  "mango", "papaya",
                                             "coconut", "guava", "kiwi"};
  std::vector<std::string> lines = {firstLine(), "number 13",
                                    "provided " + std::to_string(value),
                                    value == 4 ? "1024" : "512"};
  for (const auto &[heading, names] :
       {std::pair{"domestic fruit ", &domestic},
        std::pair{"tropical fruit ", &tropical}}) {
    lines.emplace_back(heading);
    lines.push_back("fruit number " + std::to_string(names->size()));
    for (const std::string &name : *names) {
      lines.push_back("\t" + name.substr(0, 1) + " for " + name);
    }
  }
  for (std::string &line : lines) {
    line += process::lineBreak;
  }
  return lines;
}

std::string expectedReport(int value) {
  std::string report;
  for (const std::string &line : expectedLines(value)) {
    report += line;
  }
  return report;
}

// Names each case of a table after its label.
template <typename Case>
std::string labelOf(const testing::TestParamInfo<Case> &testCase) {
  return testCase.param.label;
}

struct Conversion {
  const char *label;
  std::vector<std::string> args; // after the program name
  int value;                     // what the program must echo
};

// Test names and failure messages show the label, not the bytes.
void PrintTo(const Conversion &conversion, std::ostream *out) {
  *out << conversion.label;
}

constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

class ReportFor : public testing::TestWithParam<Conversion> {};

TEST_P(ReportFor, WholeOutputAndSuccess) {
  std::vector<std::string> args{program};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Outcome run = runProgram(args);
  EXPECT_EQ(run.out, expectedReport(GetParam().value));
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(exitedWith(run, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ReportFor,
    testing::Values(
        // 4 in its several spellings picks 1024.
        Conversion{"Four", {"4"}, 4}, Conversion{"LeadingZero", {"04"}, 4},
        Conversion{"PlusSign", {"+4"}, 4}, Conversion{"Fraction", {"4.5"}, 4},
        Conversion{"TrailingLetters", {"4abc"}, 4},
        Conversion{"LeadingWhiteSpace", {" \t\n4"}, 4},
        // The rest of what C's isspace skips, each on its own.
        Conversion{"VerticalTabThenFour", {"\v4"}, 4},
        Conversion{"FormFeedThenFour", {"\f4"}, 4},
        Conversion{"CarriageReturnThenFour", {"\r4"}, 4},
        // Everything else picks 512 and is echoed as converted.
        Conversion{"Five", {"5"}, 5}, Conversion{"Zero", {"0"}, 0},
        Conversion{"MinusFour", {"-4"}, -4},
        Conversion{"TheLargeLimit", {"1024"}, 1024},
        Conversion{"Letters", {"abc"}, 0}, Conversion{"LetterFirst", {"x4"}, 0},
        Conversion{"Empty", {""}, 0}, Conversion{"HexPrefix", {"0x4"}, 0},
        Conversion{"BlankAfterSign", {"- 4"}, 0},
        Conversion{"OptionLike", {"--help"}, 0},
        Conversion{"QuoteThenFour", {"\"4"}, 0},
        // Characters that a conversion to a legacy code page would turn
        // into a digit, a sign or a blank: fullwidth 4, the minus sign and
        // the ideographic space, in UTF-8.
        Conversion{"FullwidthFour", {"\xEF\xBC\x94"}, 0},
        Conversion{"MinusSignThenFour",
                   {"\xE2\x88\x92"
                    "4"},
                   0},
        Conversion{"IdeographicSpaceThenFour",
                   {"\xE3\x80\x80"
                    "4"},
                   0},
        // Only the first argument counts.
        Conversion{"FourThenFive", {"4", "5"}, 4},
        Conversion{"FiveThenFour", {"5", "4"}, 5},
        Conversion{"EmptyThenFour", {"", "4"}, 0},
        // Beyond the int range the value saturates; 2^32 + 4 would wrap to 4.
        Conversion{"IntMax", {"2147483647"}, intMax},
        Conversion{"IntMin", {"-2147483648"}, intMin},
        Conversion{"JustAboveIntMax", {"2147483648"}, intMax},
        Conversion{"JustBelowIntMin", {"-2147483649"}, intMin},
        Conversion{"WrapsToFour", {"4294967300"}, intMax},
        Conversion{"BeyondLong", {"99999999999999999999999"}, intMax},
        Conversion{"BelowLong", {"-99999999999999999999999"}, intMin}),
    labelOf<Conversion>);

TEST(Report, FlushesEveryLineOnItsOwn) {
  const Outcome run = runProgram({program, "4"}, {Output::Packets});
  EXPECT_EQ(run.writes, expectedLines(4));
  EXPECT_TRUE(exitedWith(run, 0));
}

// Where the judged program's C library takes its locale from the caller's
// environment (glibc's, from a folder named in LOCPATH): the report's numbers
// stay plain under a locale that groups digits, whichever variable names it.
// The locale is compiled into the build folder (tests/CMakeLists.txt), in
// each byte order.
#ifdef FRUITREPORT_LOCALE_FOLDER
// The folder of the locale in the judged program's byte order, as its ELF
// header gives it: the sixth byte is 2 for big-endian, 1 for little-endian.
std::string localeFolder() {
  constexpr std::size_t dataByte = 5;
  constexpr char bigEndian = 2;
  std::ifstream file(program, std::ios::binary);
  std::string ident(dataByte + 1, '\0');
  file.read(ident.data(), static_cast<std::streamsize>(ident.size()));
  const bool big = file && ident[dataByte] == bigEndian;
  return std::string(FRUITREPORT_LOCALE_FOLDER) + (big ? "/big" : "/little");
}

struct Locale {
  const char *label;
  std::vector<std::pair<std::string, std::string>> variables;
};

void PrintTo(const Locale &locale, std::ostream *out) { *out << locale.label; }

class ReportUnder : public testing::TestWithParam<Locale> {};

TEST_P(ReportUnder, KeepsItsNumbersUngrouped) {
  const std::string folder = localeFolder();
  if (!std::ifstream(folder + "/" FRUITREPORT_LOCALE_NAME "/LC_NUMERIC")) {
    GTEST_SKIP() << FRUITREPORT_LOCALE_NAME " is not compiled in " << folder
                 << ": the build needs localedef and the locale's "
                    "definition (Debian's locales package)";
  }
  Start start;
  start.environment = GetParam().variables;
  start.environment.emplace_back("LOCPATH", folder);
  // 1024 on line 4, then on line 3.
  for (const int value : {4, 1024}) {
    SCOPED_TRACE("argument " + std::to_string(value));
    const Outcome run = runProgram({program, std::to_string(value)}, start);
    EXPECT_EQ(run.out, expectedReport(value));
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(exitedWith(run, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    GroupingLocale, ReportUnder,
    testing::Values(Locale{"LcAll", {{"LC_ALL", FRUITREPORT_LOCALE_NAME}}},
                    Locale{"LcNumeric",
                           {{"LC_ALL", ""},
                            {"LC_NUMERIC", FRUITREPORT_LOCALE_NAME}}},
                    Locale{"Lang",
                           {{"LC_ALL", ""},
                            {"LC_NUMERIC", ""},
                            {"LANG", FRUITREPORT_LOCALE_NAME}}}),
    labelOf<Locale>);
#endif

TEST(Usage, WithoutArgumentNothingIsReported) {
  // An empty vector is argc == 0 on POSIX (some kernels hand the program ""
  // instead); on Windows it is an empty command line, which the C runtime
  // turns into the program's path alone.
  const std::vector<std::vector<std::string>> missing = {{}, {program}};
  for (const auto &args : missing) {
    SCOPED_TRACE("argc " + std::to_string(args.size()));
    const Outcome run = runProgram(args);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              std::string("usage: fruitReport INTEGER") + process::lineBreak);
    EXPECT_TRUE(exitedWith(run, 2));
  }
}

struct WriteFailure {
  const char *label;
  Output output;
  bool ignoreSigpipe;
  int error; // the errno the program must report
  // With Output::LimitedFile, how much of the report for 4 the file takes.
  std::size_t room = 0;
  const char *arg = "4"; // the program's argument
};

void PrintTo(const WriteFailure &failure, std::ostream *out) {
  *out << failure.label;
}

class FailedOutput : public testing::TestWithParam<WriteFailure> {};

TEST_P(FailedOutput, IsReportedWithTheSystemsText) {
  if (GetParam().output == Output::FullDevice) {
    const std::string missing = process::fullDeviceMissing();
    if (!missing.empty()) {
      GTEST_SKIP() << missing;
    }
  }
  const Outcome run = runProgram(
      {program, GetParam().arg},
      {GetParam().output, GetParam().ignoreSigpipe, GetParam().room});
  if (GetParam().output == Output::LimitedFile) {
    // Every line that fitted, and as much of the next one.
    EXPECT_EQ(run.out, expectedReport(4).substr(0, GetParam().room));
  }
  EXPECT_EQ(run.err, std::string("fruitReport: write error: ") +
                         std::strerror(GetParam().error) + process::lineBreak);
  EXPECT_TRUE(exitedWith(run, 1));
}

// Where the judged program's system has no SIGPIPE, a broken pipe is a write
// error whatever the disposition the program starts with.
std::vector<WriteFailure> writeFailures() {
  std::vector<WriteFailure> failures = {
      {"FullDevice", Output::FullDevice, false, ENOSPC},
      {"ClosedDescriptor", Output::Closed, false, EBADF},
      // On POSIX with SIGPIPE ignored, so that the write itself fails.
      {"BrokenPipeWithSigpipeIgnored", Output::BrokenPipe, true, EPIPE},
      // Beyond the range of long, the conversion sets errno to ERANGE; the
      // reason given must still be the write's.
      {"FullDeviceAfterARangeError", Output::FullDevice, false, ENOSPC, 0,
       "99999999999999999999"}};
  if constexpr (FRUITREPORT_JUDGED_HAS_SIGPIPE == 0) {
    failures.push_back({"BrokenPipe", Output::BrokenPipe, false, EPIPE});
  }
  // An output that takes all of the report but the last line's last bytes:
  // every line is written but the last, whose write is cut short, and the
  // write of its rest fails.
  if (process::hasLimitedFile) {
    failures.push_back({"FileSizeLimitInTheLastLine", Output::LimitedFile,
                        false, EFBIG, expectedReport(4).size() - 2});
  }
  return failures;
}

INSTANTIATE_TEST_SUITE_P(Destinations, FailedOutput,
                         testing::ValuesIn(writeFailures()),
                         labelOf<WriteFailure>);

// A program that cannot be started: the start throws, or, as POSIX allows
// posix_spawn to report it once the child exists (qemu-user's emulated
// spawn does), the child ends with status 127.
void expectFailedStart(Output output) {
  try {
    const Outcome run = process::run(std::string(program) + ".missing",
                                     {"fruitReport", "4"}, {output});
    EXPECT_TRUE(exitedWith(run, 127));
  } catch (const std::system_error &error) {
    SUCCEED() << error.what();
  }
}

// Every kind of start, failing once each.
void expectFailedStarts() {
  for (const Output output :
       {Output::Pipe, Output::Packets, Output::BrokenPipe, Output::Closed}) {
    expectFailedStart(output);
  }
  if (process::hasLimitedFile) {
    expectFailedStart(Output::LimitedFile);
  }
}

// A start that fails leaves nothing of its own open; the next test would
// otherwise inherit what this one left behind. A first round goes uncounted:
// what a process opens once and keeps (a MinGW build's first throw does,
// under wine) is no leak. Then a leak in any kind of start adds one a round at
// least; fewer may be the system's own, held for a moment by its threads.
TEST(Harness, FailedStartLeavesNothingOpen) {
  expectFailedStarts();
  constexpr std::ptrdiff_t rounds = 16;
  const auto before = static_cast<std::ptrdiff_t>(process::openHandles());
  for (std::ptrdiff_t round = 0; round < rounds; ++round) {
    expectFailedStarts();
  }
  const std::ptrdiff_t grown =
      static_cast<std::ptrdiff_t>(process::openHandles()) - before;
  EXPECT_LT(grown, rounds) << "open before the rounds: " << before;
}

// Where the judged program's system has SIGPIPE, a broken pipe ends the run by
// it; elsewhere the case is not compiled, and Destinations/BrokenPipe above
// holds instead.
#if FRUITREPORT_JUDGED_HAS_SIGPIPE
// What the test runner does with SIGPIPE while it starts the program; the
// child's SIGPIPE must not depend on it.
struct Runner {
  const char *label;
  bool blocksSigpipe;
};

void PrintTo(const Runner &runner, std::ostream *out) { *out << runner.label; }

// Blocks SIGPIPE in this thread for as long as it lives, then restores the
// mask it found.
class SigpipeBlocked {
public:
  SigpipeBlocked() {
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    const int error = pthread_sigmask(SIG_BLOCK, &sigpipe, &saved_);
    if (error != 0) {
      throw std::system_error(error, std::generic_category(),
                              "pthread_sigmask");
    }
  }
  SigpipeBlocked(const SigpipeBlocked &) = delete;
  SigpipeBlocked &operator=(const SigpipeBlocked &) = delete;
  SigpipeBlocked(SigpipeBlocked &&) = delete;
  SigpipeBlocked &operator=(SigpipeBlocked &&) = delete;
  ~SigpipeBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

private:
  sigset_t saved_{};
};

class BrokenPipe : public testing::TestWithParam<Runner> {};

TEST_P(BrokenPipe, EndsTheRunBySigpipeByDefault) {
  std::optional<SigpipeBlocked> blocked;
  if (GetParam().blocksSigpipe) {
    blocked.emplace();
  }
  const Outcome run = runProgram({program, "4"}, {Output::BrokenPipe});
  blocked.reset();
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.signal, SIGPIPE) << "exit status " << run.exitCode;
}

INSTANTIATE_TEST_SUITE_P(Runners, BrokenPipe,
                         testing::Values(Runner{"LeavingSigpipeUnblocked",
                                                false},
                                         Runner{"BlockingSigpipe", true}),
                         labelOf<Runner>);
#endif

} // namespace
