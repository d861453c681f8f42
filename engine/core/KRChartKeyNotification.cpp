#include "engine/core/KRChartKeyNotification.h"

namespace kr {

void KRChartKeyNotification::willChangeValueForKey(std::string_view key) {
  (void)key;
}

void KRChartKeyNotification::didChangeValueForKey(std::string_view key) {
  // Held for the call: the observer may drop its last other reference while it reacts.
  const std::shared_ptr<plat::ns::Object> observer = observer_.lock();
  if (auto* receiver = dynamic_cast<KRKeyObserver*>(observer.get())) {
    receiver->notifyObserverForKey(key);
  }
}

}  // namespace kr
