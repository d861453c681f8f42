#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace plat::ns {

// The index answered when a search finds nothing (the largest signed 64-bit
// integer, as the host answers it).
inline constexpr std::size_t kNotFound = 9223372036854775807ull;

// A mutable array of values with the host array's operations. It is an Object,
// so an array can itself be held in a Value (and is then compared by identity).
//
// An index from outside is never trusted: reading beyond the end gives nil,
// and inserting, replacing or removing at an index out of range changes
// nothing and answers false.
class Array : public Object {
 public:
  Array() = default;
  Array(std::initializer_list<Value> values) : values_(values) {}
  explicit Array(std::vector<Value> values) : values_(std::move(values)) {}

  std::string className() const override { return "Array"; }

  std::size_t count() const { return values_.size(); }
  bool empty() const { return values_.empty(); }

  // Nil when the index is out of range. The reference lives until the array changes.
  const Value& objectAtIndex(std::size_t index) const;
  // Nil when the array is empty.
  const Value& firstObject() const;
  const Value& lastObject() const;

  // The first index whose value equals the given one (Value's equality:
  // numbers numerically, NaN equal to NaN), or kNotFound.
  std::size_t indexOfObject(const Value& value) const;
  bool containsObject(const Value& value) const { return indexOfObject(value) != kNotFound; }

  void addObject(Value value) { values_.push_back(std::move(value)); }
  // index may equal count() (appends); beyond that nothing happens.
  bool insertObjectAtIndex(Value value, std::size_t index);
  bool replaceObjectAtIndexWithObject(std::size_t index, Value value);
  bool removeObjectAtIndex(std::size_t index);
  // Removes every value equal to the given one; answers how many went.
  std::size_t removeObject(const Value& value);
  bool removeLastObject();
  void removeAllObjects() { values_.clear(); }

  // Stable ascending sort by compareValues: numbers numerically, dates by
  // time, strings lexicographically; mixed kinds rank nil < null object <
  // numbers < dates < strings < objects, and objects keep their order.
  void sortAscending();

  void reserve(std::size_t capacity) { values_.reserve(capacity); }
  const std::vector<Value>& values() const { return values_; }
  std::vector<Value>::const_iterator begin() const { return values_.begin(); }
  std::vector<Value>::const_iterator end() const { return values_.end(); }

 private:
  std::vector<Value> values_;
};

}  // namespace plat::ns
