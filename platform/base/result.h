#pragma once

#include <optional>
#include <string>
#include <utility>

// The one way the platform says that something could not be done: a
// Result holds either the value or the reason, in words a user reads
// (written after the name of the file or the program it concerns).
//
//   Result<SessionScript> read = readSessionFile(path, "tarvo");
//   if (!read) return Failure{path + ": " + read.reason()};
//   use(*read);

namespace platform {

struct Failure {
  std::string reason;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : reason_(std::move(failure.reason)) {}

  explicit operator bool() const { return value_.has_value(); }
  bool ok() const { return value_.has_value(); }

  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& value() { return *value_; }
  const T& value() const { return *value_; }

  // Empty when there is a value.
  const std::string& reason() const { return reason_; }
  // The reason as a Failure, to pass on as the failure of another Result.
  Failure failure() const { return Failure{reason_}; }

 private:
  std::optional<T> value_;
  std::string reason_;
};

// Something done, or the reason it was not.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}

  explicit operator bool() const { return !failed_; }
  bool ok() const { return !failed_; }
  const std::string& reason() const { return reason_; }
  Failure failure() const { return Failure{reason_}; }

 private:
  bool failed_ = false;
  std::string reason_;
};

using Status = Result<void>;

}  // namespace platform
