#pragma once
// The seam through which the environment reaches the program, so tests can
// fix variables without touching the process, and a resident server can hand
// each request its own variables.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tks {

class Environment {
 public:
  virtual ~Environment() = default;
  /// The variable's text, or nullopt when it is not set.
  virtual std::optional<std::string> get(const std::string& name) const = 0;
  /// Every variable as "NAME=value", in the order of the underlying list:
  /// what a command the visit starts gets as its environment.
  virtual std::vector<std::string> entries() const = 0;
};

/// A list of "NAME=value" texts ended by a null pointer, as the process
/// environment and a FastCGI request's parameters are kept. The list is not
/// copied: it must outlive the object.
class VariableListEnvironment : public Environment {
 public:
  explicit VariableListEnvironment(char* const* list) : list_(list) {}
  std::optional<std::string> get(const std::string& name) const override;
  std::vector<std::string> entries() const override;

 private:
  char* const* list_;  ///< may be null: no variables at all
};

/// The process environment (getenv).
class ProcessEnvironment : public Environment {
 public:
  std::optional<std::string> get(const std::string& name) const override;
  std::vector<std::string> entries() const override;
};

/// A fixed set of variables, for tests.
class MapEnvironment : public Environment {
 public:
  MapEnvironment() = default;
  explicit MapEnvironment(std::map<std::string, std::string> vars) : vars_(std::move(vars)) {}
  std::optional<std::string> get(const std::string& name) const override;
  std::vector<std::string> entries() const override;
  void set(const std::string& name, const std::string& value) { vars_[name] = value; }

 private:
  std::map<std::string, std::string> vars_;
};

}  // namespace tks
