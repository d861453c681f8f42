#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace kr {

class KRChartPointInfo;
class KRChartTrackballBehavior;

// Hosts a label view an application supplies for a trackball label, above the
// chart's layers; the trackball draws the box with its nose behind it.
class KRChartTrackballView : public plat::ui::View {
 public:
  // Nose 4, corner radius 2, left-aligned text, clear background.
  KRChartTrackballView();
  explicit KRChartTrackballView(const plat::cg::Rect& frame);
  // Keeps the view without showing it (setCustomView shows it).
  static std::shared_ptr<KRChartTrackballView> makeWithCustomView(
      std::shared_ptr<plat::ui::View> view);

  const std::shared_ptr<plat::ui::View>& customView() const { return customView_; }
  // A different view is stored and added as a subview (the old one stays).
  void setCustomView(std::shared_ptr<plat::ui::View> view);
  std::shared_ptr<KRChartTrackballBehavior> chartBehavior() const { return chartBehavior_.lock(); }
  void setChartBehavior(const std::shared_ptr<KRChartTrackballBehavior>& behavior) {
    chartBehavior_ = behavior;
  }
  plat::cg::TextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(plat::cg::TextAlignment alignment) { textAlignment_ = alignment; }
  // Held weakly: the record holds its host view.
  std::shared_ptr<KRChartPointInfo> pointInfo() const { return pointInfo_.lock(); }
  void setPointInfo(const std::shared_ptr<KRChartPointInfo>& info) { pointInfo_ = info; }
  std::int64_t actualPosition() const { return actualPosition_; }
  void setActualPosition(std::int64_t position) { actualPosition_ = position; }
  double noseLength() const { return noseLength_; }
  void setNoseLength(double length) { noseLength_ = length; }
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius) { cornerRadius_ = radius; }
  // The anchor, in chart view points.
  plat::cg::Point connectorPoint() const { return connectorPoint_; }
  void setConnectorPoint(plat::cg::Point point) { connectorPoint_ = point; }

  void layoutSubviews() override;
  void drawRect(const plat::cg::Rect& rect) override;

 private:
  std::shared_ptr<plat::ui::View> customView_;
  std::weak_ptr<KRChartTrackballBehavior> chartBehavior_;
  plat::cg::TextAlignment textAlignment_{};
  std::weak_ptr<KRChartPointInfo> pointInfo_;
  std::int64_t actualPosition_ = 0;
  double noseLength_ = 4;
  double cornerRadius_ = 2;
  plat::cg::Point connectorPoint_;
};

}  // namespace kr
