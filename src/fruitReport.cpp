// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT

// fruitReport: writes a fixed report about two lists of fruit names to
// standard output. Its one argument, an integer, is echoed and picks one of
// two size limits: 1024 for 4, 512 for anything else.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

// The catalogue. The lists are plain arrays because the report prints their
// storage size, and `fruits` reaches each list through its first entry only.
const char *domesticFruits[] = {"avocado", "strawberry", "lemon",     "apple",
                                "pear",    "orange",     "grapefruit"};
const char *tropicalFruits[] = {"banana",  "mango", "papaya",
                                "coconut", "guava", "kiwi"};
const char **fruits[] = {domesticFruits, tropicalFruits};

namespace {

// Stored rather than counted; the assertion below keeps it honest.
constexpr int NumberOfFruit = 13;
constexpr int max1 = 512;
constexpr int max2 = 1024;

// A list's heading and length belong to its index in `fruits`.
constexpr const char *listHeadings[] = {"domestic fruit ", "tropical fruit "};
constexpr int listLengths[] = {static_cast<int>(std::size(domesticFruits)),
                               static_cast<int>(std::size(tropicalFruits))};

static_assert(std::size(listHeadings) == std::size(fruits) &&
                  std::size(listLengths) == std::size(fruits),
              "every list needs a heading and a length");
static_assert(NumberOfFruit == listLengths[0] + listLengths[1],
              "NumberOfFruit must match the lists");

} // namespace

// Echoes the value, then picks the size limit for it.
int integerSize(int value) {
  std::cout << "provided " << value << std::endl;
  return value == 4 ? max2 : max1;
}

namespace {

constexpr int decimalBase = 10;

// Reads the argument as atoi does (leading white space, one optional sign,
// decimal digits up to the first other character, 0 when there are none),
// but saturates numbers beyond the int range instead of letting them wrap,
// so that no huge number can pass for 4.
int toInt(const char *text) {
  const long value = std::strtol(text, nullptr, decimalBase);
  return static_cast<int>(std::clamp<long>(
      value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Why the write that failed failed, as an errno value. Windows has no
// SIGPIPE: a write into a pipe that nobody reads fails with ERROR_NO_DATA,
// which its C runtime reports as EINVAL ("Invalid argument"), telling the
// user nothing true; the system's own error says the pipe is broken. It is
// asked only then: where the C runtime failed without a failing system call,
// the last error is an older one's.
#ifdef _WIN32
int writeError() {
  const int error = errno;
  if (error != EINVAL) {
    return error;
  }
  const DWORD systemError = GetLastError();
  if (systemError == ERROR_NO_DATA || systemError == ERROR_BROKEN_PIPE) {
    return EPIPE;
  }
  return error;
}
#else
int writeError() { return errno; }
#endif

void reportWriteError(int error) {
  std::cerr << "fruitReport: write error: " << std::strerror(error) << '\n';
}

} // namespace

int main(int argc, char *argv[]) {
  if (argc < 2) {
    std::cerr << "usage: fruitReport INTEGER\n";
    return 2;
  }
  // Converted before the report starts, so that nothing between a failed
  // write and the check at the end can overwrite errno.
  const int value = toInt(argv[1]);

  std::cout << sizeof(domesticFruits) << ' ' << sizeof(domesticFruits[0])
            << std::endl;
  std::cout << "number " << NumberOfFruit << std::endl;
  const int sizeChoice = integerSize(value);
  std::cout << sizeChoice << std::endl;

  for (std::size_t list = 0; list < std::size(fruits); ++list) {
    std::cout << listHeadings[list] << std::endl;
    const int length = listLengths[list];
    std::cout << "fruit number " << length << std::endl;
    for (int position = 0; position < length; ++position) {
      const char *const name = fruits[list][position];
      std::cout << '\t' << name[0] << " for " << name << std::endl;
    }
  }

  // Once a write has failed the stream stays bad and makes no further system
  // calls, so errno (and on Windows the system's last error) still tells why
  // that write failed.
  if (!std::cout) {
    reportWriteError(writeError());
    return 1;
  }
  return 0;
}
