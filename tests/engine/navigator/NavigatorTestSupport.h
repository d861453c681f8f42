/*
 * Shared support for the range navigator tests: a fixture that puts a navigator in a window on a
 * virtual run loop, a delegate that records range changes, and helpers for UTC dates and label
 * texts. A test derives from the fixture, attaches the delegate itself with setDelegate, sets a
 * span and calls settle() to run the pending work. The delegate then holds the reported ranges
 * with their times on the main run loop. The default time zone is process-wide state, which the
 * fixture sets to UTC and resets when it is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/navigator/KRDateTimeRangeNavigator.h"
#include "engine/navigator/KRRangeNavigatorDelegate.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Window.h"

namespace plat::ns {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in Date's own
// namespace. Failed comparisons then show the seconds.
inline void PrintTo(const Date& d, std::ostream* os) {
  *os << "Date(" << d.secondsSince1970 << ")";
}
}  // namespace plat::ns

namespace kr::testing {

// A UTC date from its calendar fields.
inline plat::ns::Date utcDate(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0) {
  // Zone and locale are fixed here, so the result does not depend on the machine's settings or on
  // the default time zone.
  plat::ns::Calendar calendar(plat::ns::TimeZone::utc(), plat::ns::Locale("en_US_POSIX"));
  plat::ns::DateComponents c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  c.second = second;
  // The fields must form a date the calendar can resolve, since the result is dereferenced
  // directly.
  return *calendar.dateFromComponents(c);
}

// Records what the navigator tells it; answers the label callbacks only when
// asked to, through the given functions.
class RecordingNavigatorDelegate : public KRRangeNavigatorDelegate {
 public:
  struct Change {
    plat::ns::Date start;
    plat::ns::Date end;
    double time;
  };

  // A label callback is announced only while its function is set. That keeps the two callbacks
  // below from calling an empty std::function, which would throw.
  bool respondsTo(std::string_view selector) const override {
    if (selector == kRangeNavigatorDidChangeStartDateAndEndDate) return true;
    if (selector == kRangeNavigatorDidCreateMajorScaleLabels) return static_cast<bool>(onMajor);
    if (selector == kRangeNavigatorDidCreateMinorScaleLabels) return static_cast<bool>(onMinor);
    return false;
  }
  void rangeNavigatorDidChangeStartDateAndEndDate(KRDateTimeRangeNavigator&, plat::ns::Date start,
                                                  plat::ns::Date end) override {
    // The time comes from the main run loop's clock, so tests can check when a change was reported
    // as well as its range.
    changes.push_back({start, end, plat::ns::RunLoop::main().mediaTime()});
  }
  KRRangeNavigatorLabelList rangeNavigatorDidCreateMajorScaleLabels(
      KRDateTimeRangeNavigator&, KRRangeNavigatorLabelList labels) override {
    return onMajor(std::move(labels));
  }
  KRRangeNavigatorLabelList rangeNavigatorDidCreateMinorScaleLabels(
      KRDateTimeRangeNavigator&, KRRangeNavigatorLabelList labels) override {
    return onMinor(std::move(labels));
  }

  std::vector<Change> changes;
  std::function<KRRangeNavigatorLabelList(KRRangeNavigatorLabelList)> onMajor;
  std::function<KRRangeNavigatorLabelList(KRRangeNavigatorLabelList)> onMinor;
};

// A navigator of the given frame in a window under a virtual clock, in UTC.
class NavigatorFixture : public ::testing::Test {
 protected:
  explicit NavigatorFixture(plat::cg::Rect frame = {0, 0, 320, 100},
                            plat::cg::Rect windowFrame = {0, 0, 400, 240})
      : window(std::make_shared<plat::ui::Window>(windowFrame)) {
    // The zone is set before the navigator is made, so whatever it takes from the default during
    // construction is already UTC.
    plat::ns::TimeZone::setDefaultTimeZone(plat::ns::TimeZone::utc());
    navigator = KRDateTimeRangeNavigator::make(frame);
    window->addSubview(navigator);
  }
  ~NavigatorFixture() override {
    // Members are destroyed in reverse order, the delegate before the navigator, so the navigator
    // is detached while both still exist.
    navigator->setDelegate(nullptr);
    plat::ns::TimeZone::setDefaultTimeZone(nullptr);
  }

  // Lays out and draws what is pending.
  void settle() { loop->runUntilIdle(); }

  void setSpan(plat::ns::Date minimum, plat::ns::Date maximum) {
    navigator->setMinimum(minimum);
    navigator->setMaximum(maximum);
  }

  std::vector<std::string> texts(const KRRangeNavigatorLabelList& labels) const {
    std::vector<std::string> out;
    // A null label becomes a placeholder instead of being skipped, so positions in the result
    // match those in the list.
    for (const auto& label : labels)
      out.push_back(label ? label->text() : "<null>");
    return out;
  }

  // Declared first, so the virtual loop exists before the window and navigator are built and
  // outlives them.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<KRDateTimeRangeNavigator> navigator;
  std::shared_ptr<RecordingNavigatorDelegate> delegate =
      std::make_shared<RecordingNavigatorDelegate>();
};

}  // namespace kr::testing
