#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/forms/Object.h"

namespace xf {

// The names that one piece of page markup gave its objects (x:Name). It refers to the objects
// weakly: the element tree owns them, and a named root must not own itself.
class NameScope {
 public:
  // False when the name is taken.
  bool Register(std::string name, const std::shared_ptr<RefObject>& object) {
    return names_.emplace(std::move(name), object).second;
  }
  bool Contains(std::string_view name) const { return names_.count(std::string(name)) != 0; }
  std::shared_ptr<RefObject> Find(std::string_view name) const {
    auto it = names_.find(std::string(name));
    return it == names_.end() ? nullptr : it->second.lock();
  }

 private:
  std::unordered_map<std::string, std::weak_ptr<RefObject>> names_;
};

}  // namespace xf
