#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace kr {

// The receiving side of change reports: the chart, axes, series, segments,
// indicators, strip lines, data markers and behaviours implement it to turn a
// settings object's change key into pending work.
class KRKeyObserver {
 public:
  virtual ~KRKeyObserver() = default;
  virtual void notifyObserverForKey(std::string_view key) = 0;

 protected:
  KRKeyObserver() = default;
  KRKeyObserver(const KRKeyObserver&) = default;
  KRKeyObserver& operator=(const KRKeyObserver&) = default;
};

// The base of every settings object (styles, titles, the legend, data markers,
// colour models, strip lines, behaviours). It holds a weak reference to one
// observer and reports each change of a setting to it as a key: an exact string
// such as "KRLabelStyle.font", kept as a named constant next to each class.
//
// The observer may be any object. It receives keys when it also implements
// KRKeyObserver (the test is a dynamic_cast of the locked observer, made at each
// report); any other observer, a missing one, or one that is gone makes a report
// do nothing. Engine classes that observe settings therefore derive from both
// plat::ns::Object and KRKeyObserver.
//
// Setters compare, then store, then report: objects held by shared_ptr (colours,
// fonts, arrays, formatters) compare by identity, numbers and booleans by value,
// structures member by member; an equal value stores and reports nothing.
// Lengths, angles, offsets and insets refuse non-finite values the same way.
//
// Settings objects are not copied by value (a copy would carry the observer);
// copy() makes a fresh object of the receiver's own class with that class's
// DEFAULT settings and no observer. Classes that copy their values say so.
class KRChartKeyNotification : public plat::ns::Object {
 public:
  KRChartKeyNotification() = default;
  KRChartKeyNotification(const KRChartKeyNotification&) = delete;
  KRChartKeyNotification& operator=(const KRChartKeyNotification&) = delete;
  ~KRChartKeyNotification() override = default;

  std::string className() const override { return "KRChartKeyNotification"; }

  // Setting the observer reports nothing.
  std::shared_ptr<plat::ns::Object> observer() const { return observer_.lock(); }
  void setObserver(std::weak_ptr<plat::ns::Object> observer) { observer_ = std::move(observer); }

  // Called by a setter before it stores a new value. Does nothing here.
  virtual void willChangeValueForKey(std::string_view key);
  // Called by a setter after it stored a new value: forwards the key to the
  // observer when there is one and it implements KRKeyObserver.
  virtual void didChangeValueForKey(std::string_view key);

  virtual std::shared_ptr<KRChartKeyNotification> copy() const = 0;

 protected:
  // The common setter: does nothing when `value` equals the stored one;
  // otherwise runs will-change, stores, runs did-change, and answers true. The
  // object may be released by the observer during the report, so nothing of it
  // is touched after didChangeValueForKey.
  template <class T, class U>
  bool changeValue(T& stored, U&& value, std::string_view key) {
    if (stored == value) return false;
    willChangeValueForKey(key);
    stored = std::forward<U>(value);
    didChangeValueForKey(key);
    return true;
  }

  // As changeValue, for a length, angle or offset: a non-finite value (NaN, an
  // infinity) is refused like an equal one, nothing stored and nothing
  // reported, so that no setting can carry it into layout or drawing.
  template <class T>
  bool changeFiniteValue(T& stored, T value, std::string_view key) {
    if (!std::isfinite(value)) return false;
    return changeValue(stored, value, key);
  }

  // As changeFiniteValue, for edge insets: refused unless all four are finite;
  // compared member by member.
  bool changeFiniteInsets(plat::cg::EdgeInsets& stored, const plat::cg::EdgeInsets& value,
                          std::string_view key) {
    if (!std::isfinite(value.top) || !std::isfinite(value.left) || !std::isfinite(value.bottom) ||
        !std::isfinite(value.right)) {
      return false;
    }
    return changeValue(stored, value, key);
  }

  // Will-change then did-change, for setters that store by themselves.
  void reportChange(std::string_view key) {
    willChangeValueForKey(key);
    didChangeValueForKey(key);
  }

 private:
  std::weak_ptr<plat::ns::Object> observer_;
};

}  // namespace kr
