#pragma once

#include <cstddef>

namespace plat::ca {

// Groups layer changes. There are no implicit animations, so a transaction only records its
// settings: changes always show at the next composite, with or without one. Transactions nest;
// outside any, the settings of an implicit outermost transaction apply. An unbalanced commit does
// nothing.
class Transaction {
 public:
  static void begin();
  static void commit();
  // Nothing is deferred: nothing to flush.
  static void flush() {}

  static bool disableActions();
  static void setDisableActions(bool disable);
  static double animationDuration();
  // Negative or not a number: ignored.
  static void setAnimationDuration(double seconds);

  // Open explicit transactions.
  static std::size_t depth();
};

}  // namespace plat::ca
