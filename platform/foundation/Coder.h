#pragma once

#include <string>

#include "platform/foundation/Object.h"

namespace plat::ns {

// An archive reader as the host hands one to an object that is loaded from a stored user
// interface. Nothing here stores user interfaces, so a coder carries no data: an object made
// from one is made exactly as its plain initialiser makes it.
class Coder : public Object {
 public:
  std::string className() const override { return "NSCoder"; }
};

// The memory zone a copy is made in. There is one heap; the zone only exists so that a copy
// operation can be called the way the host calls it.
class Zone : public Object {
 public:
  std::string className() const override { return "NSZone"; }
};

}  // namespace plat::ns
