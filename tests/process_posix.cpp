// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT

// Starting the program on a POSIX system, with posix_spawn and nothing beyond
// POSIX.1-2008, so that the suite builds unchanged on the BSDs and macOS. The
// build compiles this file with _POSIX_C_SOURCE=200809L and without
// _GNU_SOURCE to keep it so.

#include "process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <utility>

extern char **environ; // NOLINT(readability-redundant-declaration)

namespace process {

const char *const lineBreak = "\n";

namespace {

constexpr const char *fullDevice = "/dev/full";

void check(bool succeeded, const char *what) {
  if (!succeeded) {
    throw std::system_error(errno, std::generic_category(), what);
  }
}

// Neither end of the test's own descriptors may reach the child beyond what
// posix_spawn hands it.
void closeOnExec(const std::array<int, 2> &descriptors) {
  for (const int descriptor : descriptors) {
    check(fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0, "fcntl");
  }
}

std::array<int, 2> makePipe() {
  std::array<int, 2> ends{-1, -1};
  check(pipe(ends.data()) == 0, "pipe");
  closeOnExec(ends);
  return ends;
}

// Each write of the child arrives as one record.
std::array<int, 2> makePacketSocket() {
  std::array<int, 2> ends{-1, -1};
  check(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends.data()) == 0, "socketpair");
  closeOnExec(ends);
  return ends;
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

} // namespace

std::string fullDeviceMissing() {
  return access(fullDevice, W_OK) == 0
             ? ""
             : std::string(fullDevice) + " does not exist here";
}

Outcome run(const std::string &program, const std::vector<std::string> &args,
            Output output, bool ignoreSigpipe) {
  // An ignored disposition is inherited through exec; a default one is set
  // explicitly below. Ignoring it here also keeps this process alive.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  check(sigaction(SIGPIPE, &ignore, nullptr) == 0, "sigaction");

  std::array<int, 2> out{-1, -1};
  if (output == Output::Packets) {
    out = makePacketSocket();
  } else if (output == Output::Pipe || output == Output::BrokenPipe) {
    out = makePipe();
  }
  std::array<int, 2> err = makePipe();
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
  case Output::FullDevice:
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, fullDevice,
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
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes,
                                  argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (out[1] >= 0) {
    close(out[1]);
  }
  close(err[1]);
  if (spawned != 0) {
    throw std::system_error(spawned, std::generic_category(), program);
  }

  Outcome ran;
  if (out[0] >= 0) {
    std::vector<std::string> chunks = readChunks(out[0]);
    ran.out = joined(chunks);
    if (output == Output::Packets) {
      ran.writes = std::move(chunks);
    }
    close(out[0]);
  }
  ran.err = joined(readChunks(err[0]));
  close(err[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    check(errno == EINTR, "waitpid");
  }
  if (WIFSIGNALED(status)) {
    ran.signal = WTERMSIG(status);
  } else {
    ran.exitCode = WEXITSTATUS(status);
  }
  return ran;
}

} // namespace process
