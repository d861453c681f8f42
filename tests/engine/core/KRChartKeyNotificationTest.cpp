#include "engine/core/KRChartKeyNotification.h"

#include <gtest/gtest.h>

#include "tests/engine/core/KeyRecorder.h"

namespace kr {
namespace {

using testing::KeyRecorder;
using testing::observe;

// A minimal settings object with one object and one number setting.
class Settings : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kNameKey = "Settings.name";
  static constexpr std::string_view kWidthKey = "Settings.width";

  std::shared_ptr<KRChartKeyNotification> copy() const override {
    return std::make_shared<Settings>();
  }
  void setName(std::shared_ptr<const std::string> name) { changeValue(name_, name, kNameKey); }
  void setWidth(float width) { changeValue(width_, width, kWidthKey); }
  const std::shared_ptr<const std::string>& name() const { return name_; }
  float width() const { return width_; }

 private:
  std::shared_ptr<const std::string> name_;
  float width_ = 1;
};

TEST(KRChartKeyNotificationTest, ReportsAChangeOnceAndAnEqualValueNever) {
  Settings settings;
  auto recorder = observe(settings);
  auto a = std::make_shared<const std::string>("a");
  settings.setName(a);
  settings.setName(a);   // the same object
  settings.setWidth(1);  // the default
  settings.setWidth(2);
  settings.setWidth(2);
  EXPECT_EQ(recorder->takeKeys(), (std::vector<std::string>{"Settings.name", "Settings.width"}));
  // Objects compare by identity: an equal but distinct object is a change.
  settings.setName(std::make_shared<const std::string>("a"));
  EXPECT_EQ(recorder->takeKeys(), (std::vector<std::string>{"Settings.name"}));
}

TEST(KRChartKeyNotificationTest, StoresWithoutReportingWhenNoReceiver) {
  Settings settings;
  settings.setWidth(3);  // no observer yet
  EXPECT_EQ(settings.width(), 3);

  // An observer that does not implement the receiving interface.
  auto plain = std::make_shared<plat::ns::Object>();
  settings.setObserver(plain);
  EXPECT_EQ(settings.observer(), plain);
  settings.setWidth(4);
  EXPECT_EQ(settings.width(), 4);

  // An observer that is gone reads as none.
  auto recorder = observe(settings);
  recorder.reset();
  EXPECT_EQ(settings.observer(), nullptr);
  settings.setWidth(5);
  EXPECT_EQ(settings.width(), 5);
}

TEST(KRChartKeyNotificationTest, HooksRunAroundTheStore) {
  // The observer sees the new value when the key arrives.
  class Reader : public plat::ns::Object, public KRKeyObserver {
   public:
    explicit Reader(const Settings& s) : settings(s) {}
    void notifyObserverForKey(std::string_view) override { seen = settings.width(); }
    const Settings& settings;
    float seen = 0;
  };
  Settings settings;
  auto reader = std::make_shared<Reader>(settings);
  settings.setObserver(reader);
  settings.setWidth(7);
  EXPECT_EQ(reader->seen, 7);
}

TEST(KRChartKeyNotificationTest, ObserverMayReleaseTheSettingsWhileReacting) {
  class Owner : public plat::ns::Object, public KRKeyObserver {
   public:
    void notifyObserverForKey(std::string_view) override { settings.reset(); }
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
  };
  auto owner = std::make_shared<Owner>();
  owner->settings->setObserver(owner);
  owner->settings->setWidth(9);  // the owner drops the settings during the report
  EXPECT_EQ(owner->settings, nullptr);
}

TEST(KRChartKeyNotificationTest, CopyHasDefaultsAndNoObserver) {
  Settings settings;
  auto recorder = observe(settings);
  settings.setWidth(6);
  auto copy = std::dynamic_pointer_cast<Settings>(settings.copy());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->width(), 1);
  EXPECT_EQ(copy->observer(), nullptr);
}

}  // namespace
}  // namespace kr
