/*
 * Declares a strip line base with the settings both variants share, and two subclasses that differ
 * in how they express a position. Start and RepeatUntil live in the subclasses because their types
 * differ, so code holding only the base can't read them.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/chart/ChartLabelStyle.h"
#include "platform/forms/DateTime.h"

namespace Kestrune::KrChart::XForms {

// The numbers don't follow length: Hours is 1 and Minutes 2, yet Years is 5 and Milliseconds 6.
// Don't compare units by value.
enum class StripLineIntervalType {
  Days = 0,
  Hours = 1,
  Minutes = 2,
  Months = 3,
  Seconds = 4,
  Years = 5,
  Milliseconds = 6
};

using ChartStripLineLabelStylePtr = std::shared_ptr<ChartStripLineLabelStyle>;

// A band across the plot area from a start value for a width, optionally repeated.
class ChartStripLine : public ModelObject {
 public:
  ChartStripLine();
  KR_PROPERTY(bool, IsPixelWidth);
  KR_PROPERTY(bool, EnableSegmentStripLine);
  // Held as an untyped object; both segment values start as a boxed double 0.0.
  KR_PROPERTY(xf::Object, SegmentStartValue);
  KR_PROPERTY(xf::Object, SegmentEndValue);
  KR_PROPERTY(std::string, SegmentAxisName);
  KR_PROPERTY(xf::Color, FillColor);
  KR_PROPERTY(xf::Color, StrokeColor);
  KR_PROPERTY(float, StrokeWidth);
  KR_PROPERTY(bool, IsVisible);
  KR_PROPERTY(std::string, Text);
  KR_PROPERTY(ChartStripLineLabelStylePtr, LabelStyle);
  KR_PROPERTY(double, Width);
  KR_PROPERTY(double, RepeatEvery);

  void Dispose() override;

 protected:
  void OnBindingContextChanged() override;
};

class ChartNumericalStripLine : public ChartStripLine {
 public:
  KR_PROPERTY(double, Start);
  KR_PROPERTY(double, RepeatUntil);
};

class ChartDateTimeStripLine : public ChartStripLine {
 public:
  // Empty by default, where the numerical variant uses NaN.
  KR_PROPERTY(OptionalDateTime, Start);
  KR_PROPERTY(OptionalDateTime, RepeatUntil);
  KR_PROPERTY(StripLineIntervalType, WidthType);
  KR_PROPERTY(StripLineIntervalType, RepeatEveryType);
};

}  // namespace Kestrune::KrChart::XForms
