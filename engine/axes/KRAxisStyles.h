#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/axes/KRAxisTypes.h"
#include "engine/core/KRLabelStyle.h"
#include "engine/core/KRLineStyle.h"
#include "platform/foundation/Value.h"

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

// The five styles of an axis: its title, its labels, its line, its ticks and
// its grid lines. The owning axis observes them and turns their keys into
// refresh requests; the renderers read them when they measure and draw.
// Inherited settings report the keys of KRLabelStyle and KRLineStyle. A copy
// is a fresh style of the same class with its defaults and no observer.

// The title of an axis. No text (empty) means no title.
class KRAxisTitleStyle : public KRLabelStyle {
 public:
  static constexpr std::string_view kTextKey = "KRAxisTitleStyle.text";
  static constexpr double kDefaultFontSize = 11;

  // No text, font "Helvetica neue" 11, black.
  KRAxisTitleStyle();

  std::string className() const override { return "KRAxisTitleStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  const std::string& text() const { return text_; }
  void setText(std::string text);

 private:
  std::string text_;
};

// The look of an axis' labels; its labelFormatter formats their texts.
class KRAxisLabelStyle : public KRLabelStyle {
 public:
  static constexpr std::string_view kLabelsPositionKey = "KRLabelStyle.labelsPosition";
  static constexpr double kDefaultFontSize = 9;
  static constexpr double kDefaultGrey = 0.537;

  // The system font 9, grey 0.537, labels outside.
  KRAxisLabelStyle();

  std::string className() const override { return "KRAxisLabelStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  KRAxisLabelsPosition labelsPosition() const { return labelsPosition_; }
  void setLabelsPosition(KRAxisLabelsPosition position);

 private:
  KRAxisLabelsPosition labelsPosition_ = KRAxisLabelsPosition::Outside;
};

// A line style with dash and gap lengths (none or empty: solid), compared by
// identity; the axis line and grid line styles.
class KRAxisDashedLineStyle : public KRLineStyle {
 public:
  static constexpr std::string_view kDashesKey = "KRLineStyle.dashes";

  const std::shared_ptr<const plat::ns::Array>& dashes() const { return dashes_; }
  void setDashes(std::shared_ptr<const plat::ns::Array> dashes);

 protected:
  KRAxisDashedLineStyle() = default;

 private:
  std::shared_ptr<const plat::ns::Array> dashes_;
};

// The axis line: light grey, width 1, solid.
class KRAxisLineStyle : public KRAxisDashedLineStyle {
 public:
  KRAxisLineStyle();
  std::string className() const override { return "KRAxisLineStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;
};

// Major and minor grid lines: light grey, width 0.2, solid.
class KRAxisGridLineStyle : public KRAxisDashedLineStyle {
 public:
  static constexpr double kDefaultLineWidth = 0.2;

  KRAxisGridLineStyle();
  std::string className() const override { return "KRAxisGridLineStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;
};

// Major and minor ticks: light grey, drawn outside. The plain constructor
// leaves width and length absent (they read 0); the other sets both.
class KRAxisTickStyle : public KRLineStyle {
 public:
  static constexpr std::string_view kLineSizeKey = "KRLineStyle.lineSize";
  // The key names the axis line style although the setting is the tick
  // style's; receivers match this string.
  static constexpr std::string_view kTickPositionKey = "KRAxisLineStyle.tickPosition";

  KRAxisTickStyle();
  KRAxisTickStyle(plat::ns::Value lineWidth, plat::ns::Value lineSize);

  std::string className() const override { return "KRAxisTickStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  // The tick length in points (its float reading); a length whose float
  // reading is not finite is refused.
  const plat::ns::Value& lineSize() const { return lineSize_; }
  void setLineSize(plat::ns::Value size);
  KRAxisTickPosition tickPosition() const { return tickPosition_; }
  void setTickPosition(KRAxisTickPosition position);

 private:
  plat::ns::Value lineSize_;
  KRAxisTickPosition tickPosition_ = KRAxisTickPosition::Outside;
};

// The float reading of a line style's width or a tick style's length, 0 when
// absent; never non-finite.
float KRLineStyleLength(const plat::ns::Value& value);

}  // namespace kr
