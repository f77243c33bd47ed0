#include "script/environment.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tks {

namespace {

std::vector<std::string> copy_list(char* const* list) {
  std::vector<std::string> texts;
  for (; list != nullptr && *list != nullptr; ++list) texts.emplace_back(*list);
  return texts;
}

}  // namespace

std::optional<std::string> VariableListEnvironment::get(const std::string& name) const {
  // The first entry wins, as getenv has it.
  for (char* const* entry = list_; entry != nullptr && *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, name.c_str(), name.size()) == 0 && (*entry)[name.size()] == '=') {
      return std::string(*entry + name.size() + 1);
    }
  }
  return std::nullopt;
}

std::vector<std::string> VariableListEnvironment::entries() const { return copy_list(list_); }

std::optional<std::string> ProcessEnvironment::get(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> ProcessEnvironment::entries() const { return copy_list(environ); }

std::optional<std::string> MapEnvironment::get(const std::string& name) const {
  auto it = vars_.find(name);
  if (it == vars_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> MapEnvironment::entries() const {
  std::vector<std::string> texts;
  for (const auto& [name, value] : vars_) texts.push_back(name + "=" + value);
  return texts;
}

}  // namespace tks
