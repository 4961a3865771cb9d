// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT

// Starting the program under test, the one thing the tests do differently on
// each platform: process_posix.cpp and process_windows.cpp are the two
// versions, and the build takes the one that fits.

#ifndef FRUITREPORT_TESTS_PROCESS_HPP
#define FRUITREPORT_TESTS_PROCESS_HPP

#include <cstddef>
#include <string>
#include <vector>

namespace process {

// Where the child's standard output goes.
enum class Output {
  Pipe,       // captured through a pipe
  Packets,    // captured so that each write arrives on its own (a packet
              // socket on POSIX, a message-mode named pipe on Windows)
  FullDevice, // a device on which every write fails for want of space
  Closed,     // no standard output at all
  BrokenPipe, // a pipe whose reading end is already closed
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
// and waits for it to end. On POSIX, SIGPIPE is ignored in the child when
// `ignoreSigpipe` is set and has its default action otherwise, and the child
// blocks no signal, whatever the test runner itself inherited or blocks;
// Windows has no SIGPIPE. Throws std::system_error when the platform refuses
// a step.
Outcome run(const std::string &program, const std::vector<std::string> &args,
            Output output = Output::Pipe, bool ignoreSigpipe = false);

// Why Output::FullDevice cannot be had here, or "" where it can.
std::string fullDeviceMissing();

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
