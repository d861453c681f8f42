#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/navigator/KRRangeNavigatorTypes.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

namespace kr {

class KRDateTimeRangeNavigator;
class KRRangeNavigatorScaleStyle;
class KRRangeNavigatorThumbStyle;
class KRRangeNavigatorTooltipStyle;

// The navigator's drawing surfaces. Each draws from the navigator's state as
// it stands at the display pass and holds the navigator weakly; without one
// (or with a navigator gone) a layer draws nothing.

// The overlay outside the view range, the two thumb lines and thumb shapes.
// Its frame is the navigator's bounds. Drawing records the thumbs' hit areas
// (the shapes grown by 4 points on every side) in the navigator.
class KRRangeNavigatorThumbLayer : public plat::ca::Layer {
 public:
  static constexpr double kHitOutset = 4;

  std::shared_ptr<KRDateTimeRangeNavigator> rangeNavigator() const { return navigator_.lock(); }
  void setRangeNavigator(const std::weak_ptr<KRDateTimeRangeNavigator>& navigator) {
    navigator_ = navigator;
  }

  void drawInContext(plat::cg::Context& context) override;
  void drawOverlayAndLineRectFromPointToPointStyle(plat::cg::Context& context,
                                                   const plat::cg::Rect& rect, plat::cg::Point from,
                                                   plat::cg::Point to,
                                                   const KRRangeNavigatorThumbStyle& style);
  void drawThumbInContextForRectWithStyle(plat::cg::Context& context, const plat::cg::Rect& rect,
                                          const KRRangeNavigatorThumbStyle& style);
  void drawLeftThumbInContextStartPointEndPoint(plat::cg::Context& context, plat::cg::Point start,
                                                plat::cg::Point end);
  void drawRightThumbInContextStartPointEndPoint(plat::cg::Context& context, plat::cg::Point start,
                                                 plat::cg::Point end);
  void setLeftThumbFrame(const plat::cg::Rect& rect);
  void setRightThumbFrame(const plat::cg::Rect& rect);

  // The thumb rectangle of a style centred on the line from start to end.
  static plat::cg::Rect thumbRect(plat::cg::Point start, plat::cg::Point end,
                                  const KRRangeNavigatorThumbStyle& style);

 private:
  std::weak_ptr<KRDateTimeRangeNavigator> navigator_;
};

// One scale band: a rectangle, a text and a tick per label. Its frame is the
// band, x 0 at the start of the track.
class KRRangeNavigatorLabelLayer : public plat::ca::Layer {
 public:
  std::shared_ptr<KRDateTimeRangeNavigator> rangeNavigator() const { return navigator_.lock(); }
  void setRangeNavigator(const std::weak_ptr<KRDateTimeRangeNavigator>& navigator) {
    navigator_ = navigator;
  }
  std::shared_ptr<KRRangeNavigatorScaleStyle> scaleStyle() const { return scaleStyle_.lock(); }
  void setScaleStyle(const std::weak_ptr<KRRangeNavigatorScaleStyle>& style) {
    scaleStyle_ = style;
  }
  const std::vector<double>& labelPositions() const { return labelPositions_; }
  void setLabelPositions(std::vector<double> positions) { labelPositions_ = std::move(positions); }
  const std::vector<plat::ns::Date>& labelDates() const { return labelDates_; }
  void setLabelDates(std::vector<plat::ns::Date> dates) { labelDates_ = std::move(dates); }
  const KRRangeNavigatorLabelList& labels() const { return labels_; }
  void setLabels(KRRangeNavigatorLabelList labels) { labels_ = std::move(labels); }

  void drawInContext(plat::cg::Context& context) override;
  // Draws the text inside the band from start to end, aligned by the margin
  // and the alignment (0 left, 2 right, else centred), only when its width is
  // less than the band's.
  static void drawTextInContextStartValueEndValueFontTextMarginWidthColorAlignment(
      plat::cg::Context& context, double start, double end, const plat::text::FontRef& font,
      const std::string& text, const plat::cg::EdgeInsets& margin, double width,
      const plat::cg::ColorRef& color, int alignment);
  static void drawTicksFromPointToPointLineColorLineWidth(plat::cg::Context& context,
                                                          plat::cg::Point from, plat::cg::Point to,
                                                          const plat::cg::ColorRef& color,
                                                          float width);
  // start <= date < end.
  static bool isDateBetweenStartDateEndDate(plat::ns::Date date, plat::ns::Date start,
                                            plat::ns::Date end);

 private:
  std::weak_ptr<KRDateTimeRangeNavigator> navigator_;
  std::weak_ptr<KRRangeNavigatorScaleStyle> scaleStyle_;
  std::vector<double> labelPositions_;
  std::vector<plat::ns::Date> labelDates_;
  KRRangeNavigatorLabelList labels_;
};

// A vertical line at each label date of the scales that show grid lines. Its
// frame spans the track between the two bands.
class KRRangeNavigatorGridLineLayer : public plat::ca::Layer {
 public:
  std::shared_ptr<KRDateTimeRangeNavigator> rangeNavigator() const { return navigator_.lock(); }
  void setRangeNavigator(const std::weak_ptr<KRDateTimeRangeNavigator>& navigator) {
    navigator_ = navigator;
  }

  void drawInContext(plat::cg::Context& context) override;
  void drawLinesInContextForPositionWithLineStyle(plat::cg::Context& context,
                                                  const std::vector<double>& positions,
                                                  const KRRangeNavigatorScaleStyle& style);

 private:
  std::weak_ptr<KRDateTimeRangeNavigator> navigator_;
};

// The start and end dates beside the thumbs. Its frame is the content
// container's: x 0 at the start of the track.
class KRRangeNavigatorTooltipLayer : public plat::ca::Layer {
 public:
  static constexpr double kNoseLength = 6;
  static constexpr double kCornerRadius = 2;
  // Gap between two tooltips stacked to avoid overlapping.
  static constexpr double kStackGap = 2;

  std::shared_ptr<KRDateTimeRangeNavigator> rangeNavigator() const { return navigator_.lock(); }
  void setRangeNavigator(const std::weak_ptr<KRDateTimeRangeNavigator>& navigator) {
    navigator_ = navigator;
  }

  bool isLeftTooltipOnLeft() const { return leftOnLeft_; }
  bool isRightTooltipOnLeft() const { return rightOnLeft_; }
  const plat::cg::Rect& leftTooltipRect() const { return leftRect_; }
  const plat::cg::Rect& rightTooltipRect() const { return rightRect_; }
  const std::string& leftTooltipText() const { return leftText_; }
  const std::string& rightTooltipText() const { return rightText_; }

  void drawInContext(plat::cg::Context& context) override;
  // The texts, the rectangles and the sides of both tooltips (nothing without
  // a navigator).
  void measureTooltipFrames();
  void drawLeftTooltipInContextTextThumbPositionAndRect(plat::cg::Context& context,
                                                        const std::string& text,
                                                        double thumbPosition,
                                                        const plat::cg::Rect& rect);
  void drawRightTooltipInContextTextThumbPositionAndRect(plat::cg::Context& context,
                                                         const std::string& text,
                                                         double thumbPosition,
                                                         const plat::cg::Rect& rect);
  void drawTooptipInContextRectTextStyleIsOnLeft(plat::cg::Context& context,
                                                 const plat::cg::Rect& rect,
                                                 const std::string& text,
                                                 const KRRangeNavigatorTooltipStyle& style,
                                                 bool onLeft);
  void drawTextInContextPointTextStyle(plat::cg::Context& context, plat::cg::Point point,
                                       const std::string& text,
                                       const KRRangeNavigatorTooltipStyle& style);

 private:
  std::weak_ptr<KRDateTimeRangeNavigator> navigator_;
  bool leftOnLeft_ = true;
  bool rightOnLeft_ = false;
  plat::cg::Rect leftRect_;
  plat::cg::Rect rightRect_;
  std::string leftText_;
  std::string rightText_;
};

}  // namespace kr
