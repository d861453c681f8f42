#pragma once

#include <gtest/gtest.h>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace plat::ns {

// 2004-03-08 13:05:09 UTC, a Monday: the date the calendar and formatter tests read.
inline constexpr Date kMonday(1078751109);

// Pins the process' default zone and locale to UTC and en_US_POSIX for a test and
// forgets them afterwards, so that no test depends on the machine or on another test.
class PinnedDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    TimeZone::setDefaultTimeZone(TimeZone::utc());
    Locale::setCurrent(Locale(Locale::kPosixIdentifier));
  }
  void TearDown() override {
    TimeZone::setDefaultTimeZone(nullptr);
    Locale::resetCurrent();
  }
};

}  // namespace plat::ns
