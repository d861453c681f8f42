/*
 * Defines the properties of the range navigator's tooltip, scale and thumb styles with their
 * defaults, and registers the style types under their common base. No property has a change
 * callback, so an assignment is stored without this code reacting to it. Several defaults are
 * markers and not usable measures, which means that a reader has to check for them, or for whether
 * the property was set, before using the value.
 */
#include "model/chart/RangeNavigatorStyle.h"

#include <cmath>

// The nullptr takes the place of the change callback that the axis StripLines properties pass. The
// macro is undefined at the end of the file to keep the short name local.
#define KR_PLAIN(Class, Type, Name, Default) KR_DEFINE_PROPERTY(Class, Type, Name, Default, nullptr)

namespace Kestrune::KrChart::XForms {

// NAN as a default never compares equal, not even to itself, so it must be tested with std::isnan.
// The markers also differ: the tooltip's Margin starts at -1, the scale's two label margins at
// NAN, and one test does not catch both. Font families start as nullopt and dash arrays as
// nullptr. Among the plain numbers, TickWidth starts at 0 but GridLineWidth at 1. The thumb's
// Width, Height and LineWidth get their defaults from PlatformSelect, so they can differ between
// platforms and should not be assumed to be fixed numbers.
KR_PLAIN(RangeNavigatorTooltipStyle, xf::Color, TextColor, xf::Color())
KR_PLAIN(RangeNavigatorTooltipStyle, xf::Color, BackgroundColor, xf::Color())
KR_PLAIN(RangeNavigatorTooltipStyle, xf::Thickness, Margin, xf::Thickness(-1))
KR_PLAIN(RangeNavigatorTooltipStyle, xf::FontAttributes, FontAttributes, xf::FontAttributes::None)
KR_PLAIN(RangeNavigatorTooltipStyle, OptionalString, FontFamily, std::nullopt)
KR_PLAIN(RangeNavigatorTooltipStyle, double, FontSize, NAN)
KR_PLAIN(RangeNavigatorTooltipStyle, double, BorderWidth, 1.0)
KR_PLAIN(RangeNavigatorTooltipStyle, xf::Color, BorderColor, xf::Color())

KR_PLAIN(RangeNavigatorScaleStyle, bool, IsVisible, true)
KR_PLAIN(RangeNavigatorScaleStyle, xf::Color, LabelTextColor, xf::Color())
KR_PLAIN(RangeNavigatorScaleStyle, xf::Thickness, LabelMargin, xf::Thickness(NAN))
KR_PLAIN(RangeNavigatorScaleStyle, xf::FontAttributes, LabelFontAttributes,
         xf::FontAttributes::None)
KR_PLAIN(RangeNavigatorScaleStyle, OptionalString, LabelFontFamily, std::nullopt)
KR_PLAIN(RangeNavigatorScaleStyle, double, LabelFontSize, NAN)
KR_PLAIN(RangeNavigatorScaleStyle, RangeNavigatorScalePosition, Position,
         RangeNavigatorScalePosition::Outside)
KR_PLAIN(RangeNavigatorScaleStyle, RangeNavigatorLabelAlignment, LabelTextAlignment,
         RangeNavigatorLabelAlignment::Center)
KR_PLAIN(RangeNavigatorScaleStyle, xf::Color, SelectedLabelTextColor, xf::Color())
KR_PLAIN(RangeNavigatorScaleStyle, xf::Thickness, SelectedLabelMargin, xf::Thickness(NAN))
KR_PLAIN(RangeNavigatorScaleStyle, xf::FontAttributes, SelectedLabelFontAttributes,
         xf::FontAttributes::None)
KR_PLAIN(RangeNavigatorScaleStyle, OptionalString, SelectedLabelFontFamily, std::nullopt)
KR_PLAIN(RangeNavigatorScaleStyle, double, SelectedLabelFontSize, NAN)
KR_PLAIN(RangeNavigatorScaleStyle, xf::Color, GridLineColor, xf::Color())
KR_PLAIN(RangeNavigatorScaleStyle, double, GridLineWidth, 1.0)
KR_PLAIN(RangeNavigatorScaleStyle, DoubleArrayPtr, GridLineDashArray, nullptr)
KR_PLAIN(RangeNavigatorScaleStyle, bool, ShowGridLines, true)
KR_PLAIN(RangeNavigatorScaleStyle, xf::Color, TickColor, xf::Color())
KR_PLAIN(RangeNavigatorScaleStyle, double, TickWidth, 0.0)

KR_PLAIN(RangeNavigatorThumbStyle, xf::Color, BorderColor, xf::Color())
KR_PLAIN(RangeNavigatorThumbStyle, xf::Color, BackgroundColor, xf::Color())
KR_PLAIN(RangeNavigatorThumbStyle, double, BorderWidth, 2.0)
KR_PLAIN(RangeNavigatorThumbStyle, float, Width, PlatformSelect(30.0f, 16.0f, 30.0f, 22.0f, 22.0f))
KR_PLAIN(RangeNavigatorThumbStyle, float, Height, PlatformSelect(50.0f, 33.0f, 30.0f, 35.0f, 35.0f))
KR_PLAIN(RangeNavigatorThumbStyle, xf::Color, LineColor, xf::Color())
KR_PLAIN(RangeNavigatorThumbStyle, float, LineWidth, PlatformSelect(2.0f, 0.7f, 2.0f))
KR_PLAIN(RangeNavigatorThumbStyle, DoubleArrayPtr, LineDashArray, nullptr)

KR_REGISTER_MODEL_TYPE(RangeNavigatorStyleBase, xf::BindableObject)
KR_REGISTER_MODEL_TYPE(RangeNavigatorTooltipStyle, RangeNavigatorStyleBase)
KR_REGISTER_MODEL_TYPE(RangeNavigatorScaleStyle, RangeNavigatorStyleBase)
KR_REGISTER_MODEL_TYPE(RangeNavigatorThumbStyle, RangeNavigatorStyleBase)

}  // namespace Kestrune::KrChart::XForms

#undef KR_PLAIN
