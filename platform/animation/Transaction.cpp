/*
 * Keeps a stack of settings per thread, where begin copies the top entry, the setters edit it and
 * commit drops it, so the settings around a transaction come back when it ends.
 */
#include "platform/animation/Transaction.h"

#include <cmath>
#include <vector>

namespace plat::ca {

namespace {

struct Settings {
  bool disableActions = false;
  double animationDuration = 0.25;
};

std::vector<Settings>& stack() {
  // The first entry is the implicit transaction.
  thread_local std::vector<Settings> settings(1);
  return settings;
}

}  // namespace

void Transaction::begin() {
  auto& s = stack();
  s.push_back(s.back());  // a nested transaction starts with the settings around it
}

void Transaction::commit() {
  auto& s = stack();
  // The bottom entry has to stay, since the getters and setters call back() on the stack, which is
  // undefined when it is empty.
  if (s.size() > 1) s.pop_back();
}

bool Transaction::disableActions() {
  return stack().back().disableActions;
}

void Transaction::setDisableActions(bool disable) {
  stack().back().disableActions = disable;
}

double Transaction::animationDuration() {
  return stack().back().animationDuration;
}

void Transaction::setAnimationDuration(double seconds) {
  if (std::isnan(seconds) || seconds < 0) return;
  stack().back().animationDuration = seconds;
}

std::size_t Transaction::depth() {
  // Two begins make three entries, so the depth is 2.
  return stack().size() - 1;
}

}  // namespace plat::ca
