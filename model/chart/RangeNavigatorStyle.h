/*
 * Declares the style objects for the range navigator's tooltip, scale and thumb, plus the enums
 * the scale uses. All three share a base that holds a native peer next to the bindable properties.
 * Values flow one way in this design: the application assigns them, and the renderer reads them
 * and carries them over.
 */
#pragma once

#include <optional>
#include <string>

#include "model/chart/ChartLineStyle.h"
#include "platform/forms/ValueTypes.h"

namespace Kestrune::KrChart::XForms {

// The zero value is not the default: Position starts as Outside, so a zeroed integer read as this
// enum gives Inside.
enum class RangeNavigatorScalePosition { Inside = 0, Outside = 1 };
// The numbers do not follow the order on screen, as Center is 2 and comes after Right; do not
// compare them as positions. LabelTextAlignment starts as Center.
enum class RangeNavigatorLabelAlignment { Left = 0, Right = 1, Center = 2 };

using OptionalString = std::optional<std::string>;

// The navigator's style objects record nothing: the renderer copies what the application set.
// A property counts as set once the application assigned it, even to its default value
// (IsSet), so that such a value still reaches the native style, whose defaults differ.
class RangeNavigatorStyleBase : public xf::BindableObject {
 public:
  const xf::Object& NativePeer() const { return nativePeer_; }
  // Only stores the peer: setting it does not copy any property to the native side.
  void SetNativePeer(xf::Object peer) { nativePeer_ = std::move(peer); }

 private:
  xf::Object nativePeer_;
};

class RangeNavigatorTooltipStyle : public RangeNavigatorStyleBase {
 public:
  KR_PROPERTY(xf::Color, TextColor);
  KR_PROPERTY(xf::Color, BackgroundColor);
  KR_PROPERTY(xf::Thickness, Margin);
  KR_PROPERTY(xf::FontAttributes, FontAttributes);
  KR_PROPERTY(OptionalString, FontFamily);
  KR_PROPERTY(double, FontSize);
  KR_PROPERTY(double, BorderWidth);
  KR_PROPERTY(xf::Color, BorderColor);
};

class RangeNavigatorScaleStyle : public RangeNavigatorStyleBase {
 public:
  KR_PROPERTY(bool, IsVisible);
  KR_PROPERTY(xf::Color, LabelTextColor);
  KR_PROPERTY(xf::Thickness, LabelMargin);
  KR_PROPERTY(xf::FontAttributes, LabelFontAttributes);
  KR_PROPERTY(OptionalString, LabelFontFamily);
  KR_PROPERTY(double, LabelFontSize);
  KR_PROPERTY(RangeNavigatorScalePosition, Position);
  KR_PROPERTY(RangeNavigatorLabelAlignment, LabelTextAlignment);
  // The Selected properties have their own defaults and do not fall back to their unselected
  // counterparts here; setting LabelTextColor leaves SelectedLabelTextColor as it was.
  KR_PROPERTY(xf::Color, SelectedLabelTextColor);
  KR_PROPERTY(xf::Thickness, SelectedLabelMargin);
  KR_PROPERTY(xf::FontAttributes, SelectedLabelFontAttributes);
  KR_PROPERTY(OptionalString, SelectedLabelFontFamily);
  KR_PROPERTY(double, SelectedLabelFontSize);
  KR_PROPERTY(xf::Color, GridLineColor);
  KR_PROPERTY(double, GridLineWidth);
  // Starts as null, so check it before reading the dashes.
  KR_PROPERTY(DoubleArrayPtr, GridLineDashArray);
  KR_PROPERTY(bool, ShowGridLines);
  KR_PROPERTY(xf::Color, TickColor);
  KR_PROPERTY(double, TickWidth);
};

class RangeNavigatorThumbStyle : public RangeNavigatorStyleBase {
 public:
  KR_PROPERTY(xf::Color, BorderColor);
  KR_PROPERTY(xf::Color, BackgroundColor);
  KR_PROPERTY(double, BorderWidth);
  // The thumb's sizes are float, while BorderWidth is double.
  KR_PROPERTY(float, Width);
  KR_PROPERTY(float, Height);
  KR_PROPERTY(xf::Color, LineColor);
  KR_PROPERTY(float, LineWidth);
  KR_PROPERTY(DoubleArrayPtr, LineDashArray);
};

}  // namespace Kestrune::KrChart::XForms
