#pragma once
// The seam through which the environment reaches the program, so tests can
// fix variables without touching the process.

#include <map>
#include <optional>
#include <string>

namespace tks {

class Environment {
 public:
  virtual ~Environment() = default;
  /// The variable's text, or nullopt when it is not set.
  virtual std::optional<std::string> get(const std::string& name) const = 0;
};

/// The process environment (getenv).
class ProcessEnvironment : public Environment {
 public:
  std::optional<std::string> get(const std::string& name) const override;
};

/// A fixed set of variables, for tests.
class MapEnvironment : public Environment {
 public:
  MapEnvironment() = default;
  explicit MapEnvironment(std::map<std::string, std::string> vars) : vars_(std::move(vars)) {}
  std::optional<std::string> get(const std::string& name) const override;
  void set(const std::string& name, const std::string& value) { vars_[name] = value; }

 private:
  std::map<std::string, std::string> vars_;
};

}  // namespace tks
