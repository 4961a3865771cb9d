// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT

// Starting the program under test, the one thing the tests do differently on
// each platform: process_posix.cpp and process_windows.cpp are the two
// versions, and the build takes the one that fits.

#ifndef FRUITREPORT_TESTS_PROCESS_HPP
#define FRUITREPORT_TESTS_PROCESS_HPP

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace process {

// Where the child's standard output goes.
enum class Output {
  Pipe,        // captured through a pipe
  Packets,     // captured so that each write arrives on its own (a packet
               // socket on POSIX, a message-mode named pipe on Windows)
  FullDevice,  // a device on which every write fails for want of space
  Closed,      // no standard output at all
  BrokenPipe,  // a pipe whose reading end is already closed
  LimitedFile, // a file that takes Start::room bytes and refuses the rest,
               // as a full disk would, read back once the child has ended
               // (POSIX only: a file size limit, with SIGXFSZ ignored in the
               // child, so that the write fails with EFBIG)
};

// How the child is started, beyond its argument vector.
struct Start {
  Output output = Output::Pipe;
  // On POSIX, SIGPIPE is ignored in the child when set and has its default
  // action otherwise; Windows has no SIGPIPE.
  bool ignoreSigpipe = false;
  // With Output::LimitedFile, how many bytes the file takes.
  std::size_t room = 0;
  // Variables that the child's environment, otherwise this process's, holds
  // instead of its own of those names; one with an empty value is left out.
  // POSIX only: on Windows a start that changes any throws.
  std::vector<std::pair<std::string, std::string>> environment{};
};

struct Outcome {
  std::string out;
  std::vector<std::string> writes; // one entry per write, with Output::Packets
  std::string err;
  int exitCode = -1; // when the program ended by returning or exiting
  int signal = 0;    // when a signal ended it instead (POSIX only)
};

// Starts `program` with exactly `args` as its argument vector (argv[0]
// included; empty means the emptiest the platform allows: argc 0 on POSIX)
// and waits for it to end. On POSIX the child blocks no signal, whatever the
// test runner itself inherited or blocks. Throws std::system_error when the
// platform refuses a step.
Outcome run(const std::string &program, const std::vector<std::string> &args,
            const Start &start = {});

// Why Output::FullDevice cannot be had here, or "" where it can.
std::string fullDeviceMissing();

// Whether Output::LimitedFile can be had here: Windows has no file size limit.
extern const bool hasLimitedFile;

// How many descriptors (handles on Windows) this process holds open.
std::size_t openHandles();

// What the program's standard output writes for each line break.
extern const char *const lineBreak;

// The chunks read from one stream, as one text.
inline std::string joined(const std::vector<std::string> &chunks) {
  std::string text;
  for (const std::string &chunk : chunks) {
    text += chunk;
  }
  return text;
}

} // namespace process

#endif
