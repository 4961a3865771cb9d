// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT

// Starting the program on a POSIX system, with posix_spawn and nothing beyond
// POSIX.1-2008, so that the suite builds unchanged on the BSDs and macOS. The
// build compiles this file with _POSIX_C_SOURCE=200809L and without
// _GNU_SOURCE to keep it so.

#include "process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

extern char **environ; // NOLINT(readability-redundant-declaration)

namespace process {

const char *const lineBreak = "\n";

const bool hasLimitedFile = true;

namespace {

constexpr const char *fullDevice = "/dev/full";

void check(bool succeeded, const char *what) {
  if (!succeeded) {
    throw std::system_error(errno, std::generic_category(), what);
  }
}

// For the posix_spawn family, which return the error instead of setting errno.
void checkResult(int error, const char *what) {
  if (error != 0) {
    throw std::system_error(error, std::generic_category(), what);
  }
}

// A descriptor that closes itself, so that none is left open when a step
// throws.
struct Descriptor {
  int value = -1;
  Descriptor() = default;
  explicit Descriptor(int descriptor) : value(descriptor) {}
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  Descriptor(Descriptor &&other) noexcept
      : value(std::exchange(other.value, -1)) {}
  Descriptor &operator=(Descriptor &&other) noexcept {
    std::swap(value, other.value);
    return *this;
  }
  ~Descriptor() { reset(); }
  void reset() {
    if (value >= 0) {
      close(value);
    }
    value = -1;
  }
};

struct Ends {
  Descriptor reading;
  Descriptor writing;
};

// Neither end of the test's own descriptors may reach the child beyond what
// posix_spawn hands it.
Ends closedOnExec(const std::array<int, 2> &descriptors) {
  Ends ends{Descriptor(descriptors[0]), Descriptor(descriptors[1])};
  for (const int descriptor : descriptors) {
    check(fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0, "fcntl");
  }
  return ends;
}

Ends makePipe() {
  std::array<int, 2> ends{-1, -1};
  check(pipe(ends.data()) == 0, "pipe");
  return closedOnExec(ends);
}

// Each write of the child arrives as one record.
Ends makePacketSocket() {
  std::array<int, 2> ends{-1, -1};
  check(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends.data()) == 0, "socketpair");
  return closedOnExec(ends);
}

// An unnamed file for the child's output, read back once it has ended; it
// goes with its last descriptor.
Descriptor makeFile() {
  const char *const folder = std::getenv("TMPDIR");
  std::string name = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  name += "/fruitReportTests-XXXXXX";
  Descriptor file(mkstemp(name.data()));
  check(file.value >= 0, "mkstemp");
  check(unlink(name.c_str()) == 0, "unlink");
  check(fcntl(file.value, F_SETFD, FD_CLOEXEC) == 0, "fcntl");
  return file;
}

// Lowers this process's file size limit to `room` bytes for as long as it
// lives, so that a child started meanwhile inherits the limit (posix_spawn
// cannot set one for the child alone), then restores the limit it found.
// This process writes no file meanwhile; SIGXFSZ is ignored here anyway.
class FileSizeLimit {
public:
  explicit FileSizeLimit(std::size_t room) {
    check(getrlimit(RLIMIT_FSIZE, &saved_) == 0, "getrlimit");
    rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(room);
    if (saved_.rlim_max != RLIM_INFINITY &&
        lowered.rlim_cur > saved_.rlim_max) {
      lowered.rlim_cur = saved_.rlim_max;
    }
    check(setrlimit(RLIMIT_FSIZE, &lowered) == 0, "setrlimit");
  }
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;
  FileSizeLimit(FileSizeLimit &&) = delete;
  FileSizeLimit &operator=(FileSizeLimit &&) = delete;
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
  rlimit saved_{};
};

// This process's environment, with `changes` in place of its own variables
// of those names; one with an empty value is left out.
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>> &changes) {
  std::vector<std::string> entries;
  for (char **entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    bool changed = false;
    for (const auto &change : changes) {
      changed = changed || change.first == name;
    }
    if (!changed) {
      entries.push_back(text);
    }
  }
  for (const auto &[name, value] : changes) {
    if (!value.empty()) {
      entries.push_back(name);
      entries.back().append("=").append(value);
    }
  }
  return entries;
}

// The pointers that posix_spawn takes, ending in a null one.
std::vector<char *> pointersTo(const std::vector<std::string> &texts) {
  std::vector<char *> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string &text : texts) {
    pointers.push_back(const_cast<char *>(text.c_str()));
  }
  pointers.push_back(nullptr);
  return pointers;
}

// What the child starts with, released however the start ends.
struct FileActions {
  posix_spawn_file_actions_t value{};
  FileActions() {
    checkResult(posix_spawn_file_actions_init(&value),
                "posix_spawn_file_actions_init");
  }
  FileActions(const FileActions &) = delete;
  FileActions &operator=(const FileActions &) = delete;
  FileActions(FileActions &&) = delete;
  FileActions &operator=(FileActions &&) = delete;
  ~FileActions() { posix_spawn_file_actions_destroy(&value); }
};

struct Attributes {
  posix_spawnattr_t value{};
  Attributes() {
    checkResult(posix_spawnattr_init(&value), "posix_spawnattr_init");
  }
  Attributes(const Attributes &) = delete;
  Attributes &operator=(const Attributes &) = delete;
  Attributes(Attributes &&) = delete;
  Attributes &operator=(Attributes &&) = delete;
  ~Attributes() { posix_spawnattr_destroy(&value); }
};

// A started child that is waited for even when reading its output throws,
// so that none is left behind unreaped.
struct Child {
  pid_t pid = 0;
  Child() = default;
  Child(const Child &) = delete;
  Child &operator=(const Child &) = delete;
  Child(Child &&) = delete;
  Child &operator=(Child &&) = delete;
  ~Child() {
    if (pid > 0) {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  // Waits for the child to end and gives its wait status.
  int wait() {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
      check(errno == EINTR, "waitpid");
    }
    pid = 0;
    return status;
  }
};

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

} // namespace

std::string fullDeviceMissing() {
  return access(fullDevice, W_OK) == 0
             ? ""
             : std::string(fullDevice) + " does not exist here";
}

std::size_t openHandles() {
  // Far beyond what a test process opens, and quick to walk.
  constexpr int highest = 4096;
  std::size_t open = 0;
  for (int descriptor = 0; descriptor < highest; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) {
      ++open;
    }
  }
  return open;
}

Outcome run(const std::string &program, const std::vector<std::string> &args,
            const Start &start) {
  const Output output = start.output;
  // An ignored disposition is inherited through exec; a default one is set
  // explicitly below. Ignoring them here also keeps this process alive.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  check(sigaction(SIGPIPE, &ignore, nullptr) == 0, "sigaction");
  check(sigaction(SIGXFSZ, &ignore, nullptr) == 0, "sigaction");

  // Declared first, so that it is waited for after every descriptor below
  // has been closed and the child cannot block on a full pipe.
  Child child;
  Ends out;
  if (output == Output::Packets) {
    out = makePacketSocket();
  } else if (output == Output::Pipe || output == Output::BrokenPipe) {
    out = makePipe();
  }
  Ends err = makePipe();
  if (output == Output::BrokenPipe) {
    out.reading.reset();
  }
  Descriptor file;
  if (output == Output::LimitedFile) {
    file = makeFile();
  }

  FileActions actions;
  switch (output) {
  case Output::Pipe:
  case Output::Packets:
  case Output::BrokenPipe:
    checkResult(posix_spawn_file_actions_adddup2(
                    &actions.value, out.writing.value, STDOUT_FILENO),
                "posix_spawn_file_actions_adddup2");
    break;
  case Output::FullDevice:
    checkResult(posix_spawn_file_actions_addopen(&actions.value, STDOUT_FILENO,
                                                 fullDevice, O_WRONLY, 0),
                "posix_spawn_file_actions_addopen");
    break;
  case Output::Closed:
    checkResult(
        posix_spawn_file_actions_addclose(&actions.value, STDOUT_FILENO),
        "posix_spawn_file_actions_addclose");
    break;
  case Output::LimitedFile:
    checkResult(posix_spawn_file_actions_adddup2(&actions.value, file.value,
                                                 STDOUT_FILENO),
                "posix_spawn_file_actions_adddup2");
    break;
  }
  checkResult(posix_spawn_file_actions_adddup2(
                  &actions.value, err.writing.value, STDERR_FILENO),
              "posix_spawn_file_actions_adddup2");

  // The child starts with no signal blocked, whatever this process blocks:
  // a blocked SIGPIPE would turn a broken pipe into a write error. SIGXFSZ
  // stays ignored only where the child's writes are to meet a file size
  // limit, so that the write itself fails.
  Attributes attributes;
  sigset_t none;
  check(sigemptyset(&none) == 0, "sigemptyset");
  checkResult(posix_spawnattr_setsigmask(&attributes.value, &none),
              "posix_spawnattr_setsigmask");
  sigset_t defaults;
  check(sigemptyset(&defaults) == 0, "sigemptyset");
  if (!start.ignoreSigpipe) {
    check(sigaddset(&defaults, SIGPIPE) == 0, "sigaddset");
  }
  if (output != Output::LimitedFile) {
    check(sigaddset(&defaults, SIGXFSZ) == 0, "sigaddset");
  }
  checkResult(posix_spawnattr_setsigdefault(&attributes.value, &defaults),
              "posix_spawnattr_setsigdefault");
  checkResult(
      posix_spawnattr_setflags(&attributes.value,
                               POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF),
      "posix_spawnattr_setflags");

  const std::vector<char *> argv = pointersTo(args);
  const std::vector<std::string> environment =
      environmentWith(start.environment);
  const std::vector<char *> envp = pointersTo(environment);

  {
    std::optional<FileSizeLimit> limit;
    if (output == Output::LimitedFile) {
      limit.emplace(start.room);
    }
    checkResult(posix_spawn(&child.pid, program.c_str(), &actions.value,
                            &attributes.value, argv.data(), envp.data()),
                program.c_str());
  }
  // Only the child writes into them now, so that reading ends with its end.
  out.writing.reset();
  err.writing.reset();

  Outcome ran;
  if (out.reading.value >= 0) {
    std::vector<std::string> chunks = readChunks(out.reading.value);
    ran.out = joined(chunks);
    if (output == Output::Packets) {
      ran.writes = std::move(chunks);
    }
  }
  ran.err = joined(readChunks(err.reading.value));
  const int status = child.wait();
  if (WIFSIGNALED(status)) {
    ran.signal = WTERMSIG(status);
  } else {
    ran.exitCode = WEXITSTATUS(status);
  }
  // A file has no end to wait for; the child's is read once it has ended.
  if (file.value >= 0) {
    check(lseek(file.value, 0, SEEK_SET) == 0, "lseek");
    ran.out = joined(readChunks(file.value));
  }
  return ran;
}

} // namespace process
