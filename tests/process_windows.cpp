// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT

// Starting the program on Windows, with CreateProcessW. Windows hands a
// program one command line, not a vector, and the C runtime splits it again,
// so the arguments are quoted here by the rules it splits them with.

#include "process.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <string>
#include <system_error>
#include <utility>

namespace process {

const char *const lineBreak = "\r\n"; // the C runtime's text mode

const bool hasLimitedFile = false; // Windows has no file size limit

namespace {

// wine's view of the host's /dev/full; Windows itself has no such device.
constexpr const wchar_t *fullDevice = L"\\\\?\\unix\\dev\\full";

[[noreturn]] void fail(const char *what) {
  throw std::system_error(static_cast<int>(GetLastError()),
                          std::system_category(), what);
}

void check(bool succeeded, const char *what) {
  if (!succeeded) {
    fail(what);
  }
}

std::wstring widened(const std::string &text) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS,
                                         text.data(), size, nullptr, 0);
  check(length > 0, "MultiByteToWideChar");
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size,
                      wide.data(), length);
  return wide;
}

// One argument as the C runtime reads it back: quoted when it is empty or
// holds a blank, a tab, a line break or a quote; inside the quotes a run of
// backslashes is doubled where a quote follows it (the quote itself escaped)
// and kept as it is anywhere else.
std::wstring quoted(const std::wstring &arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return arg;
  }
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t character : arg) {
    if (character == L'\\') {
      ++backslashes;
      continue;
    }
    if (character == L'"') {
      text.append(backslashes * 2 + 1, L'\\');
    } else {
      text.append(backslashes, L'\\');
    }
    backslashes = 0;
    text += character;
  }
  text.append(backslashes * 2, L'\\');
  return text + L"\"";
}

std::wstring commandLine(const std::vector<std::string> &args) {
  std::wstring line;
  for (const std::string &arg : args) {
    if (!line.empty()) {
      line += L' ';
    }
    line += quoted(widened(arg));
  }
  return line;
}

// A handle that closes itself.
struct Handle {
  HANDLE value = nullptr;
  Handle() = default;
  explicit Handle(HANDLE handle) : value(handle) {}
  Handle(const Handle &) = delete;
  Handle &operator=(const Handle &) = delete;
  Handle(Handle &&other) noexcept
      : value(std::exchange(other.value, nullptr)) {}
  Handle &operator=(Handle &&other) noexcept {
    std::swap(value, other.value);
    return *this;
  }
  ~Handle() { reset(); }
  void reset() {
    if (value != nullptr && value != INVALID_HANDLE_VALUE) {
      CloseHandle(value);
    }
    value = nullptr;
  }
};

SECURITY_ATTRIBUTES inheritable() {
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof attributes;
  attributes.bInheritHandle = TRUE;
  return attributes;
}

// A pipe whose writing end the child inherits and whose reading end stays
// here.
std::pair<Handle, Handle> makePipe() {
  SECURITY_ATTRIBUTES attributes = inheritable();
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  check(CreatePipe(&reading, &writing, &attributes, 0) != 0, "CreatePipe");
  Handle readEnd(reading);
  check(SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0) != 0,
        "SetHandleInformation");
  return {std::move(readEnd), Handle(writing)};
}

// A message-mode named pipe: each WriteFile of the child is one message, and
// each ReadFile here returns one.
std::pair<Handle, Handle> makeMessagePipe() {
  static unsigned serial = 0;
  const std::wstring name = L"\\\\.\\pipe\\fruitReportTests-" +
                            std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(++serial);
  constexpr DWORD bufferSize = 4096;
  Handle reading(
      CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND,
                       PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1,
                       bufferSize, bufferSize, 0, nullptr));
  check(reading.value != INVALID_HANDLE_VALUE, "CreateNamedPipeW");
  SECURITY_ATTRIBUTES attributes = inheritable();
  Handle writing(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &attributes,
                             OPEN_EXISTING, 0, nullptr));
  check(writing.value != INVALID_HANDLE_VALUE, "CreateFileW");
  return {std::move(reading), std::move(writing)};
}

Handle openFullDevice() {
  SECURITY_ATTRIBUTES attributes = inheritable();
  return Handle(CreateFileW(fullDevice, GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                            OPEN_EXISTING, 0, nullptr));
}

// Reads a handle to its end, one entry per read; on a message-mode pipe each
// read returns exactly one message.
std::vector<std::string> readChunks(HANDLE handle) {
  constexpr DWORD chunkSize = 4096;
  std::vector<std::string> chunks;
  std::array<char, chunkSize> buffer{};
  for (;;) {
    DWORD got = 0;
    if (ReadFile(handle, buffer.data(), chunkSize, &got, nullptr) == 0) {
      check(GetLastError() == ERROR_BROKEN_PIPE, "ReadFile");
      return chunks;
    }
    // A zero-length message is still a write; a plain pipe has none.
    chunks.emplace_back(buffer.data(), got);
  }
}

} // namespace

std::string fullDeviceMissing() {
  const Handle device = openFullDevice();
  return device.value != INVALID_HANDLE_VALUE
             ? ""
             : "Windows has no full device (wine offers the host's "
               "/dev/full as \\\\?\\unix\\dev\\full; it could not be opened)";
}

// Each handle value is asked after, as the POSIX version asks after each
// descriptor, since wine (8.0) answers GetProcessHandleCount with 0 however
// many are open. Handles are multiples of 4; freed ones are given out again.
std::size_t openHandles() {
  // Far beyond what a test process opens, and quick to walk.
  constexpr DWORD highest = 4096;
  constexpr DWORD step = 4;
  std::size_t open = 0;
  for (DWORD value = step; value <= highest * step; value += step) {
    DWORD flags = 0;
    if (GetHandleInformation(ULongToHandle(value), &flags) != 0) {
      ++open;
    }
  }
  return open;
}

// Start::ignoreSigpipe changes nothing: Windows has no SIGPIPE. No case
// changes the child's environment here, so that is not offered.
Outcome run(const std::string &program, const std::vector<std::string> &args,
            const Start &start) {
  if (!start.environment.empty()) {
    throw std::system_error(ERROR_NOT_SUPPORTED, std::system_category(),
                            "changing the child's environment");
  }
  const Output output = start.output;
  std::pair<Handle, Handle> out;
  switch (output) {
  case Output::Pipe:
    out = makePipe();
    break;
  case Output::Packets:
    out = makeMessagePipe();
    break;
  case Output::FullDevice:
    out.second = openFullDevice();
    check(out.second.value != INVALID_HANDLE_VALUE, "CreateFileW");
    break;
  case Output::Closed:
    break; // the child gets no standard output handle
  case Output::BrokenPipe:
    out = makePipe();
    out.first.reset();
    break;
  case Output::LimitedFile:
    throw std::system_error(ERROR_NOT_SUPPORTED, std::system_category(),
                            "a file size limit");
  }
  std::pair<Handle, Handle> err = makePipe();

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out.second.value;
  startup.hStdError = err.second.value;

  // CreateProcessW may write into the command line, so it gets a copy.
  std::wstring line = commandLine(args);
  const std::wstring application = widened(program);
  PROCESS_INFORMATION started{};
  check(CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                       0, nullptr, nullptr, &startup, &started) != 0,
        "CreateProcessW");
  const Handle child(started.hProcess);
  const Handle thread(started.hThread);
  out.second.reset();
  err.second.reset();

  Outcome ran;
  if (out.first.value != nullptr) {
    std::vector<std::string> chunks = readChunks(out.first.value);
    ran.out = joined(chunks);
    if (output == Output::Packets) {
      ran.writes = std::move(chunks);
    }
  }
  ran.err = joined(readChunks(err.first.value));
  check(WaitForSingleObject(child.value, INFINITE) == WAIT_OBJECT_0,
        "WaitForSingleObject");
  DWORD code = 0;
  check(GetExitCodeProcess(child.value, &code) != 0, "GetExitCodeProcess");
  ran.exitCode = static_cast<int>(code);
  return ran;
}

} // namespace process
