/*
 * Stores a title's settings and passes changes on to whatever shows the title. A setter stores
 * first, then asks target() what kind of host observes the title, and either reports a key for an
 * axis or writes into the label that targetLabel() finds. The observer only selects the route; the
 * label itself is reached through the separate chart and legend back references, so both must be
 * set for a change to arrive. Text and font changes end with a layout request to the chart.
 */
#include "engine/core/KRChartTitle.h"

#include <cmath>

#include "engine/core/KRTitleLabel.h"
#include "platform/text/TextDrawing.h"

namespace kr {

using plat::cg::ColorRef;
using plat::cg::Size;

KRChartTitle::KRChartTitle()
    : font_(plat::text::Font::named(kDefaultFontName, kDefaultFontSize)),
      backgroundColor_(plat::cg::Color::clearColor()) {}

std::shared_ptr<KRChartKeyNotification> KRChartTitle::copy() const {
  return std::make_shared<KRChartTitle>();
}

// The route is worked out afresh on every call, so a change of observer takes effect at the next
// setter. Values stored earlier are not pushed again at that point.
KRChartTitle::Target KRChartTitle::target() const {
  const auto host = std::dynamic_pointer_cast<KRChartTitleHost>(observer());
  if (!host) return Target::None;
  switch (host->chartTitleHostKind()) {
    case KRChartTitleHost::Kind::Chart:
      return Target::ChartLabel;
    case KRChartTitleHost::Kind::LegendView:
      return Target::LegendLabel;
    case KRChartTitleHost::Kind::Axis:
      return Target::AxisKeys;
  }
  return Target::None;
}

// Gives null for None and AxisKeys, and also when the matching back reference is unset or its host
// is gone; the setters then just keep the stored value.
std::shared_ptr<KRTitleLabel> KRChartTitle::targetLabel(Target target) const {
  std::shared_ptr<KRChartTitleHost> host;
  if (target == Target::ChartLabel) host = chart();
  if (target == Target::LegendLabel) host = legend();
  return host ? host->titleAliasForChartTitle() : nullptr;
}

void KRChartTitle::requestChartLayout() const {
  if (const auto host = chart()) host->setNeedsLayoutForChartTitle();
}

void KRChartTitle::setText(std::string text) {
  text_ = std::move(text);
  const Target t = target();
  if (t == Target::AxisKeys) {
    // Both halves of the report run after the store, so even willChangeValueForKey sees the new
    // text, unlike with changeValue.
    reportChange(kTextKey);
  } else if (const auto label = targetLabel(t)) {
    label->setText(text_);
  }
  // This has to come before the layout request: it points chart_ at the legend view's current
  // chart, so that this chart is the one asked.
  if (t == Target::LegendLabel) {
    if (const auto legendView = legend()) chart_ = legendView->chartForChartTitle();
  }
  requestChartLayout();
}

// Colour plays no part in measureChartTitle, so no layout is requested; the same holds for
// alignment.
void KRChartTitle::setTextColor(ColorRef color) {
  textColor_ = std::move(color);
  const Target t = target();
  if (t == Target::AxisKeys) {
    reportChange(kTextColorKey);
  } else if (const auto label = targetLabel(t)) {
    label->setTextColor(textColor_);
  }
}

void KRChartTitle::setFont(plat::text::FontRef font) {
  font_ = std::move(font);
  const Target t = target();
  if (t == Target::AxisKeys) {
    reportChange(kFontKey);
  } else if (const auto label = targetLabel(t)) {
    label->setFont(font_);
  }
  requestChartLayout();
}

void KRChartTitle::setTextAlignment(plat::cg::TextAlignment alignment) {
  textAlignment_ = alignment;
  const Target t = target();
  if (t == Target::AxisKeys) {
    reportChange(kTextAlignmentKey);
  } else if (const auto label = targetLabel(t)) {
    label->setTextAlignment(textAlignment_);
  }
}

// The chart paints its title's background and border itself, from the stored
// values; only the legend's label carries them.

void KRChartTitle::setBackgroundColor(ColorRef color) {
  backgroundColor_ = std::move(color);
  const Target t = target();
  if (t == Target::AxisKeys) {
    reportChange(kBackgroundColorKey);
  } else if (t == Target::LegendLabel) {
    if (const auto label = targetLabel(t)) label->setBackgroundColor(backgroundColor_);
  }
}

void KRChartTitle::setBorderColor(ColorRef color) {
  borderColor_ = std::move(color);
  const Target t = target();
  if (t == Target::AxisKeys) {
    reportChange(kBorderColorKey);
  } else if (t == Target::LegendLabel) {
    if (const auto label = targetLabel(t)) label->setBorderColor(borderColor_);
  }
}

void KRChartTitle::setBorderWidth(float width) {
  if (!std::isfinite(width)) return;
  borderWidth_ = width;
  const Target t = target();
  if (t == Target::AxisKeys) {
    reportChange(kBorderWidthKey);
  } else if (t == Target::LegendLabel) {
    if (const auto label = targetLabel(t)) label->setBorderWidth(borderWidth_);
  }
}

// Unlike the border and background, opacity goes to the chart's label as well as the legend's.
// With an axis as observer it is stored without a report, as it has no key.
void KRChartTitle::setOpacity(float opacity) {
  if (!std::isfinite(opacity)) return;
  opacity_ = opacity;
  if (const auto label = targetLabel(target())) label->setOpacity(opacity_);
}

void KRChartTitle::setEdgeInsets(const plat::cg::EdgeInsets& insets) {
  if (!std::isfinite(insets.top) || !std::isfinite(insets.left) || !std::isfinite(insets.bottom) ||
      !std::isfinite(insets.right)) {
    return;
  }
  edgeInsets_ = insets;
}

// This label is separate from the one targetLabel() finds: later setters do not update it, so it
// keeps the three values copied here until it is set again. Null just drops the old label.
void KRChartTitle::setLabel(std::shared_ptr<KRTitleLabel> label) {
  label_ = std::move(label);
  if (!label_) return;
  label_->setFont(font_);
  label_->setTextAlignment(textAlignment_);
  label_->setTextColor(textColor_);
}

Size KRChartTitle::measureChartTitle() const {
  // Without this, an empty title would still take up the space of its insets.
  if (text_.empty()) return Size::zero();
  const Size text = plat::text::measureText(text_, font_.get());
  // With the default insets, text measuring 40 by 18 gives 40 + 10 + 10 = 60 by 18 + 5 + 5 = 28.
  const auto width = static_cast<float>(text.width + edgeInsets_.left + edgeInsets_.right);
  const auto height = static_cast<float>(text.height + edgeInsets_.top + edgeInsets_.bottom);
  return {width, height};
}

// The text is measured without a width limit, so the height does not grow when the available width
// is narrow, and the available height is ignored. If the title measures 60 by 28, an available
// width of 200 gives 200 by 28, and a width of -5 or NaN gives 0 by 28.
Size KRChartTitle::computeSize(Size available) const {
  const double width =
      std::isfinite(available.width) && available.width > 0 ? available.width : 0.0;
  return {width, measureChartTitle().height};
}

}  // namespace kr
