/*
 * Keeps a vector of values behind bounds checks, so that an index out of range or an empty array
 * ends in a shared nil or in false before the vector is touched.
 */
#include "platform/foundation/Array.h"

#include <algorithm>

namespace plat::ns {

namespace {

// One nil for the whole process, static because the readers below return references, which must
// not point at a temporary.
const Value& nilValue() {
  static const Value nil;
  return nil;
}

}  // namespace

const Value& Array::objectAtIndex(std::size_t index) const {
  return index < values_.size() ? values_[index] : nilValue();
}

const Value& Array::firstObject() const {
  return values_.empty() ? nilValue() : values_.front();
}

const Value& Array::lastObject() const {
  return values_.empty() ? nilValue() : values_.back();
}

std::size_t Array::indexOfObject(const Value& value) const {
  const auto it = std::find(values_.begin(), values_.end(), value);
  return it == values_.end() ? kNotFound : static_cast<std::size_t>(it - values_.begin());
}

// An index equal to the size is allowed and appends: with three entries, 3 inserts at the end and
// 4 is refused.
bool Array::insertObjectAtIndex(Value value, std::size_t index) {
  if (index > values_.size()) return false;
  values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
  return true;
}

bool Array::replaceObjectAtIndexWithObject(std::size_t index, Value value) {
  if (index >= values_.size()) return false;
  values_[index] = std::move(value);
  return true;
}

bool Array::removeObjectAtIndex(std::size_t index) {
  if (index >= values_.size()) return false;
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

std::size_t Array::removeObject(const Value& value) {
  // Compare against a copy: the value may be one of the entries being removed.
  const Value target = value;
  return std::erase(values_, target);
}

bool Array::removeLastObject() {
  if (values_.empty()) return false;
  values_.pop_back();
  return true;
}

void Array::sortAscending() {
  // The comparison must be strictly below zero, since std::stable_sort needs an order in which
  // equal values are not less than each other.
  std::stable_sort(values_.begin(), values_.end(),
                   [](const Value& a, const Value& b) { return compareValues(a, b) < 0; });
}

}  // namespace plat::ns
