#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KRChartKeyNotification.h"
#include "platform/foundation/Object.h"

namespace kr::testing {

// An observer that records every key it is sent, in order.
class KeyRecorder : public plat::ns::Object, public KRKeyObserver {
 public:
  void notifyObserverForKey(std::string_view key) override { keys.emplace_back(key); }
  std::vector<std::string> takeKeys() { return std::exchange(keys, {}); }

  std::vector<std::string> keys;
};

// Makes a recorder and sets it as the observer of the settings object.
inline std::shared_ptr<KeyRecorder> observe(KRChartKeyNotification& settings) {
  auto recorder = std::make_shared<KeyRecorder>();
  settings.setObserver(recorder);
  return recorder;
}

}  // namespace kr::testing
