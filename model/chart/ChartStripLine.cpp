/*
 * Defines the shared strip line properties and the numerical and date-time variants that add a
 * start and a repeat limit. The base constructor supplies a label style, so both variants have one
 * from the outset, and the base also passes binding context and disposal on to it.
 */
#include "model/chart/ChartStripLine.h"

#include <cmath>

namespace Kestrune::KrChart::XForms {

KR_RECORDED(ChartStripLine, bool, IsPixelWidth, false)
KR_RECORDED(ChartStripLine, bool, EnableSegmentStripLine, false)
KR_RECORDED(ChartStripLine, xf::Object, SegmentStartValue, xf::Object::From(0.0))
KR_RECORDED(ChartStripLine, xf::Object, SegmentEndValue, xf::Object::From(0.0))
KR_RECORDED(ChartStripLine, std::string, SegmentAxisName, std::string())
KR_RECORDED(ChartStripLine, xf::Color, FillColor, xf::Color())
KR_RECORDED(ChartStripLine, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(ChartStripLine, float, StrokeWidth, 1.0f)
KR_RECORDED(ChartStripLine, bool, IsVisible, true)
KR_RECORDED(ChartStripLine, std::string, Text, std::string())
KR_CHILD(ChartStripLine, ChartStripLineLabelStylePtr, LabelStyle)
KR_RECORDED(ChartStripLine, double, Width, 0.0)
KR_RECORDED(ChartStripLine, double, RepeatEvery, 0.0)

ChartStripLine::ChartStripLine() {
  // Going through the setter makes this strip line the style's holder and records "LabelStyle"
  // here. The style's own "Margin" entry stays in its separate list.
  SetLabelStyle(std::make_shared<ChartStripLineLabelStyle>());
}

void ChartStripLine::OnBindingContextChanged() {
  PushBindingContext(*this, LabelStyle().get());
  ModelObject::OnBindingContextChanged();
}

void ChartStripLine::Dispose() {
  // A null style is skipped; otherwise its peer is released before the strip line's own.
  if (auto style = LabelStyle()) style->Dispose();
  ReleaseNativePeer();
}

// NaN marks a start that hasn't been given, since 0 is a valid axis value.
KR_RECORDED(ChartNumericalStripLine, double, Start, NAN)
KR_RECORDED(ChartNumericalStripLine, double, RepeatUntil, 0.0)

KR_RECORDED(ChartDateTimeStripLine, OptionalDateTime, Start, std::nullopt)
KR_RECORDED(ChartDateTimeStripLine, OptionalDateTime, RepeatUntil, std::nullopt)
KR_RECORDED(ChartDateTimeStripLine, StripLineIntervalType, WidthType, StripLineIntervalType::Years)
KR_RECORDED(ChartDateTimeStripLine, StripLineIntervalType, RepeatEveryType,
            StripLineIntervalType::Years)

KR_REGISTER_MODEL_TYPE(ChartStripLine, xf::BindableObject)
KR_REGISTER_MODEL_TYPE(ChartNumericalStripLine, ChartStripLine)
KR_REGISTER_MODEL_TYPE(ChartDateTimeStripLine, ChartStripLine)

}  // namespace Kestrune::KrChart::XForms
