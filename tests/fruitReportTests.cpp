// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT

// Black-box tests: each case starts the built fruitReport with a real argument
// vector (no shell) and checks standard output, standard error and the exit
// status as a whole.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

extern char **environ; // NOLINT(readability-redundant-declaration)

namespace {

// The program under test: the one built beside these tests, or another build
// of it (the static release binary, say) named in FRUITREPORT_PROGRAM.
const char *const program = []() noexcept {
  const char *const other = std::getenv("FRUITREPORT_PROGRAM");
  return other != nullptr && *other != '\0' ? other : FRUITREPORT_BINARY;
}();

// Where the child's standard output goes.
enum class Output {
  Pipe,       // captured through a pipe
  Packets,    // captured through a packet socket that keeps each write apart
  DevFull,    // every write fails with ENOSPC
  Closed,     // descriptor 1 is not open
  BrokenPipe, // a pipe whose reading end is already closed
};

struct Outcome {
  std::string out;
  std::vector<std::string> writes; // one entry per write, with Output::Packets
  std::string err;
  int status = 0; // as waitpid reports it
};

void check(bool succeeded, const char *what) {
  if (!succeeded) {
    throw std::system_error(errno, std::generic_category(), what);
  }
}

// Reads a descriptor to its end, one entry per read. On a packet socket each
// read returns exactly one of the writer's records.
std::vector<std::string> readChunks(int descriptor) {
  constexpr std::size_t chunkSize = 4096;
  std::vector<std::string> chunks;
  std::array<char, chunkSize> buffer{};
  for (;;) {
    const ssize_t got = read(descriptor, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    check(got >= 0, "read");
    if (got == 0) {
      return chunks;
    }
    chunks.emplace_back(buffer.data(), static_cast<std::size_t>(got));
  }
}

std::string joined(const std::vector<std::string> &chunks) {
  std::string text;
  for (const std::string &chunk : chunks) {
    text += chunk;
  }
  return text;
}

// Starts the program with exactly `args` as its argument vector (argv[0]
// included; empty means argc == 0) and waits for it. SIGPIPE is ignored in the
// child when `ignoreSigpipe` is set and has its default action otherwise,
// whatever the test runner itself inherited.
Outcome runProgram(const std::vector<std::string> &args,
                   Output output = Output::Pipe, bool ignoreSigpipe = false) {
  // An ignored disposition is inherited through exec; a default one is set
  // explicitly below. Ignoring it here also keeps this process alive.
  check(std::signal(SIGPIPE, SIG_IGN) != SIG_ERR, "signal");

  std::array<int, 2> out{-1, -1};
  std::array<int, 2> err{-1, -1};
  if (output == Output::Packets) {
    check(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, out.data()) ==
              0,
          "socketpair");
  } else if (output == Output::Pipe || output == Output::BrokenPipe) {
    check(pipe2(out.data(), O_CLOEXEC) == 0, "pipe2");
  }
  check(pipe2(err.data(), O_CLOEXEC) == 0, "pipe2");
  if (output == Output::BrokenPipe) {
    close(out[0]);
    out[0] = -1;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  switch (output) {
  case Output::Pipe:
  case Output::Packets:
  case Output::BrokenPipe:
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    break;
  case Output::DevFull:
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full",
                                     O_WRONLY, 0);
    break;
  case Output::Closed:
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    break;
  }
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (!ignoreSigpipe) {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  }

  std::vector<char *> argv;
  argv.reserve(args.size() + 1);
  for (const std::string &arg : args) {
    argv.push_back(const_cast<char *>(arg.c_str()));
  }
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program, &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (out[1] >= 0) {
    close(out[1]);
  }
  close(err[1]);
  if (spawned != 0) {
    throw std::system_error(spawned, std::generic_category(), program);
  }

  Outcome run;
  if (out[0] >= 0) {
    std::vector<std::string> chunks = readChunks(out[0]);
    run.out = joined(chunks);
    if (output == Output::Packets) {
      run.writes = std::move(chunks);
    }
  }
  run.err = joined(readChunks(err[0]));
  if (out[0] >= 0) {
    close(out[0]);
  }
  close(err[0]);
  while (waitpid(pid, &run.status, 0) < 0) {
    check(errno == EINTR, "waitpid");
  }
  return run;
}

testing::AssertionResult exitedWith(const Outcome &run, int code) {
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == code) {
    return testing::AssertionSuccess();
  }
  if (WIFSIGNALED(run.status)) {
    return testing::AssertionFailure()
           << "killed by signal " << WTERMSIG(run.status);
  }
  return testing::AssertionFailure()
         << "exit status " << WEXITSTATUS(run.status) << ", not " << code;
}

// The report as it must read for a converted argument on this target: the
// first line follows the width of a text reference, as the program's does.
std::string expectedReport(int value) {
  const std::vector<std::string> domestic = {
      "avocado", "strawberry", "lemon",     "apple",
      "pear",    "orange",     "grapefruit"};
  const std::vector<std::string> tropical = {"banana",  "mango", "papaya",
                                             "coconut", "guava", "kiwi"};
  const std::size_t width = sizeof(const char *);

  std::string report = std::to_string(domestic.size() * width) + " " +
                       std::to_string(width) + "\n";
  report += "number 13\n";
  report += "provided " + std::to_string(value) + "\n";
  report += value == 4 ? "1024\n" : "512\n";
  for (const auto &[heading, names] :
       {std::pair{"domestic fruit ", &domestic},
        std::pair{"tropical fruit ", &tropical}}) {
    report += std::string(heading) + "\n";
    report += "fruit number " + std::to_string(names->size()) + "\n";
    for (const std::string &name : *names) {
      report += "\t" + name.substr(0, 1) + " for " + name + "\n";
    }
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
        // Everything else picks 512 and is echoed as converted.
        Conversion{"Five", {"5"}, 5}, Conversion{"Zero", {"0"}, 0},
        Conversion{"MinusFour", {"-4"}, -4},
        Conversion{"TheLargeLimit", {"1024"}, 1024},
        Conversion{"Letters", {"abc"}, 0}, Conversion{"LetterFirst", {"x4"}, 0},
        Conversion{"Empty", {""}, 0}, Conversion{"HexPrefix", {"0x4"}, 0},
        Conversion{"BlankAfterSign", {"- 4"}, 0},
        Conversion{"OptionLike", {"--help"}, 0},
        // Only the first argument counts.
        Conversion{"FourThenFive", {"4", "5"}, 4},
        Conversion{"FiveThenFour", {"5", "4"}, 5},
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
  const Outcome run = runProgram({program, "4"}, Output::Packets);
  EXPECT_EQ(run.out, expectedReport(4));
  ASSERT_EQ(run.writes.size(), 21U);
  for (const std::string &write : run.writes) {
    EXPECT_EQ(write.find('\n'), write.size() - 1) << "write: " << write;
  }
  EXPECT_TRUE(exitedWith(run, 0));
}

TEST(Usage, WithoutArgumentNothingIsReported) {
  // An empty vector is argc == 0; some kernels hand the program "" instead.
  const std::vector<std::vector<std::string>> missing = {{}, {program}};
  for (const auto &args : missing) {
    SCOPED_TRACE("argc " + std::to_string(args.size()));
    const Outcome run = runProgram(args);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "usage: fruitReport INTEGER\n");
    EXPECT_TRUE(exitedWith(run, 2));
  }
}

struct WriteFailure {
  const char *label;
  Output output;
  bool ignoreSigpipe;
  int error; // the errno the program must report
};

void PrintTo(const WriteFailure &failure, std::ostream *out) {
  *out << failure.label;
}

class FailedOutput : public testing::TestWithParam<WriteFailure> {};

TEST_P(FailedOutput, IsReportedWithTheSystemsText) {
  const Outcome run =
      runProgram({program, "4"}, GetParam().output, GetParam().ignoreSigpipe);
  EXPECT_EQ(run.err, std::string("fruitReport: write error: ") +
                         std::strerror(GetParam().error) + "\n");
  EXPECT_TRUE(exitedWith(run, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, FailedOutput,
    testing::Values(WriteFailure{"FullDevice", Output::DevFull, false, ENOSPC},
                    WriteFailure{"ClosedDescriptor", Output::Closed, false,
                                 EBADF},
                    WriteFailure{"BrokenPipeWithSigpipeIgnored",
                                 Output::BrokenPipe, true, EPIPE}),
    labelOf<WriteFailure>);

TEST(BrokenPipe, EndsTheRunBySigpipeByDefault) {
  const Outcome run = runProgram({program, "4"}, Output::BrokenPipe);
  EXPECT_EQ(run.err, "");
  ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
  EXPECT_EQ(WTERMSIG(run.status), SIGPIPE);
}

} // namespace
