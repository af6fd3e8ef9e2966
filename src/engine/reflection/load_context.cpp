#include "engine/reflection/load_context.h"

namespace engine {

LoadContext::Scope LoadContext::at(std::string_view key) {
  std::string token;
  for (char c : key) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  path_.push_back(std::move(token));
  return Scope(*this, 1);
}

LoadContext::Scope LoadContext::at(size_t index) {
  path_.push_back(std::to_string(index));
  return Scope(*this, 1);
}

LoadContext::Scope LoadContext::atPlace(const std::vector<std::string>& place) {
  path_.insert(path_.end(), place.begin(), place.end());
  return Scope(*this, place.size());
}

std::string LoadContext::pointer() const {
  std::string out;
  for (const auto& token : path_) out += "/" + token;
  return out;
}

void LoadContext::aliasPlace(std::string made, std::string written) {
  aliases_.emplace_back(std::move(made), std::move(written));
}

bool LoadContext::fail(std::string_view message) {
  std::string where = pointer();
  for (const auto& [made, written] : aliases_) {
    if (where == made || (where.starts_with(made) && where[made.size()] == '/')) {
      where = written;
      break;
    }
  }
  errors_.push_back(file_ + ": " + (where.empty() ? std::string("/") : where) + ": " +
                    std::string(message));
  return false;
}

std::string LoadContext::report() const {
  std::string out;
  for (const auto& e : errors_) {
    if (!out.empty()) out += '\n';
    out += e;
  }
  return out;
}

}  // namespace engine
