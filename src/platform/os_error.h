// Operating-system errors as values, and the user-facing text for them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace qn {

// An error code as the system reports it (errno on Linux, GetLastError on Windows).
struct OsError {
  int code = 0;
  friend bool operator==(OsError, OsError) = default;
};

// Kinds of file that are never read as documents. The system has no error code that
// names them, so they carry codes of their own (below zero) and texts in its style.
inline constexpr OsError IS_NAMED_PIPE{-1};
inline constexpr OsError IS_DEVICE{-2};
inline constexpr OsError IS_SOCKET{-3};

// The file holds more bytes than the reader takes (EFBIG, ERROR_FILE_TOO_LARGE).
OsError file_too_large_error();

// The system's message for the code followed by " (os error N)"; for the codes of
// our own above, their text alone.
std::string os_error_text(OsError error);

// The text of one of our own codes, or nothing for a system code.
std::string_view own_error_text(OsError error);

// A value or the OS error that prevented it. Ignoring one is a compile error (see
// QnWarnings.cmake): a failure is handled, passed on or dropped by name.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(OsError error) : state_(error) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  OsError error() const { return std::get<1>(state_); }

 private:
  std::variant<T, OsError> state_;
};

// Outcome of an operation that returns nothing on success.
struct [[nodiscard]] Status {
  Status() = default;
  Status(OsError e) : failed(true), error(e) {}
  bool failed = false;
  OsError error;
  bool ok() const { return !failed; }
  explicit operator bool() const { return ok(); }
};

}  // namespace qn
