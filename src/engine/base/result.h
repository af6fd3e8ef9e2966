#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine {

// A failure carried as a value: the message names the file and the place where it can.
struct Error {
  std::string message;
  // Each line of `message` is a problem inside a story file that names that file and its
  // place itself, as problems found while loading a referenced data asset do. A place that
  // refers to such a file adds itself as context instead of as the place of the problem.
  bool locatedInFile = false;
};

// Either a value or an Error. Small on purpose: the engine reports failures, it does not throw.
template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<T>(state_); }
  const T& value() const { return std::get<T>(state_); }
  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

// Result of an operation that yields nothing but may fail.
class Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error.message)), failed_(true) {}
  static Status Ok() { return {}; }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& message() const { return error_; }

 private:
  std::string error_;
  bool failed_ = false;
};

}  // namespace engine
