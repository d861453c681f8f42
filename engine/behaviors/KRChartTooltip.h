#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace kr {

class KRChartDataPoint;
class KRChartTooltipBehavior;
class KRSeries;

// The bubble the tooltip behaviour places over the chart: a text or a hosted
// custom view in a rounded box with a pointer toward the data point. Its
// drawing and the place of its custom view come from the behaviour, which
// knows the bubble's geometry.
class KRChartTooltip : public plat::ui::View {
 public:
  static constexpr double kDefaultPointerLength = 8;
  static constexpr double kDefaultCornerRadius = 3;

  // Pointer 8, corner radius 3, left-aligned text, clear background.
  KRChartTooltip();
  explicit KRChartTooltip(const plat::cg::Rect& frame);
  static std::shared_ptr<KRChartTooltip> makeWithText(std::string text);
  static std::shared_ptr<KRChartTooltip> makeWithCustomView(std::shared_ptr<plat::ui::View> view);

  const std::optional<std::string>& text() const { return text_; }
  // Also becomes the behaviour's message, so a delegate that changes the text
  // before the bubble shows changes what is measured and drawn.
  void setText(std::optional<std::string> text);
  const std::shared_ptr<plat::ui::View>& customView() const { return customView_; }
  // A different view is stored and added as a subview.
  void setCustomView(std::shared_ptr<plat::ui::View> view);
  std::shared_ptr<KRChartDataPoint> dataPoint() const { return dataPoint_.lock(); }
  void setDataPoint(const std::shared_ptr<KRChartDataPoint>& point) { dataPoint_ = point; }
  std::shared_ptr<KRChartTooltipBehavior> chartBehavior() const { return chartBehavior_.lock(); }
  void setChartBehavior(const std::shared_ptr<KRChartTooltipBehavior>& behavior) {
    chartBehavior_ = behavior;
  }
  std::shared_ptr<KRSeries> series() const { return series_.lock(); }
  void setSeries(const std::shared_ptr<KRSeries>& series) { series_ = series; }
  double pointerLength() const { return pointerLength_; }
  void setPointerLength(double length) { pointerLength_ = length; }
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius) { cornerRadius_ = radius; }
  const plat::cg::ColorRef& color() const { return color_; }
  void setColor(plat::cg::ColorRef color) { color_ = std::move(color); }
  plat::cg::TextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(plat::cg::TextAlignment alignment) { textAlignment_ = alignment; }
  const plat::cg::ColorRef& textColor() const { return textColor_; }
  void setTextColor(plat::cg::ColorRef color) { textColor_ = std::move(color); }

  void layoutSubviews() override;
  void drawRect(const plat::cg::Rect& rect) override;

 private:
  std::optional<std::string> text_;
  std::shared_ptr<plat::ui::View> customView_;
  std::weak_ptr<KRChartDataPoint> dataPoint_;
  std::weak_ptr<KRChartTooltipBehavior> chartBehavior_;
  std::weak_ptr<KRSeries> series_;
  double pointerLength_ = kDefaultPointerLength;
  double cornerRadius_ = kDefaultCornerRadius;
  plat::cg::ColorRef color_;
  plat::cg::TextAlignment textAlignment_ = plat::cg::TextAlignment::Left;
  plat::cg::ColorRef textColor_;
};

}  // namespace kr
