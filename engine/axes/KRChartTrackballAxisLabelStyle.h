#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRLabelStyle.h"

namespace kr {

// The look of the label the trackball shows on an axis; every axis carries
// one. Hidden until switched on. The alignment places the label box along the
// axis relative to the snapped position: 0 the box begins at it, 1 it ends at
// it, 2 it is centred on it; other values are stored as given and drawn
// centred.
class KRChartTrackballAxisLabelStyle : public KRLabelStyle {
 public:
  static constexpr std::string_view kVisibleKey = "TrackballAxisLabelStyle.visible";
  static constexpr std::string_view kLabelAlignmentKey = "TrackballAxisLabelStyle.labelAlignment";

  static constexpr std::string_view kDefaultFontName = "HelveticaNeue-Bold";
  static constexpr double kDefaultFontSize = 11;
  static constexpr long long kAlignmentStart = 0;
  static constexpr long long kAlignmentEnd = 1;
  static constexpr long long kAlignmentCenter = 2;

  // Hidden, centred, font "HelveticaNeue-Bold" 11, black background.
  KRChartTrackballAxisLabelStyle();

  std::string className() const override { return "KRChartTrackballAxisLabelStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  long long labelAlignment() const { return labelAlignment_; }
  void setLabelAlignment(long long alignment);

 private:
  bool visible_ = false;
  long long labelAlignment_ = kAlignmentCenter;
};

}  // namespace kr
