/*
 * Declares two independent title models, one for charts and legends and one for axes. Both derive
 * directly from ModelObject, so a property added to one doesn't appear on the other.
 */
#pragma once

#include <string>

#include "model/chart/ModelObject.h"
#include "platform/forms/ValueTypes.h"

namespace Kestrune::KrChart::XForms {

// Center is the registered default; a legend sets its own title to Start.
enum class ChartTitleAlignment { Start = 0, Center = 1, End = 2 };

// The title of a chart or of its legend.
class ChartTitle : public ModelObject {
 public:
  KR_PROPERTY(std::string, Text);
  KR_PROPERTY(xf::Color, TextColor);
  KR_PROPERTY(xf::Font, Font);
  KR_PROPERTY(ChartTitleAlignment, TextAlignment);
  KR_PROPERTY(xf::Thickness, Margin);
  KR_PROPERTY(xf::Color, BackgroundColor);
  KR_PROPERTY(xf::Color, BorderColor);
  KR_PROPERTY(double, BorderWidth);

  const xf::Object& Tag() const { return tag_; }
  // Tag is a plain member with no property descriptor, so setting it adds nothing to the pending
  // list.
  void SetTag(xf::Object value) { tag_ = std::move(value); }

 private:
  xf::Object tag_;
};

// The title of an axis; it has no alignment of its own.
class ChartAxisTitle : public ModelObject {
 public:
  KR_PROPERTY(std::string, Text);
  KR_PROPERTY(xf::Color, TextColor);
  KR_PROPERTY(xf::Font, Font);
  KR_PROPERTY(xf::Thickness, Margin);
  KR_PROPERTY(xf::Color, BackgroundColor);
  KR_PROPERTY(xf::Color, BorderColor);
  KR_PROPERTY(double, BorderWidth);

  const xf::Object& Tag() const { return tag_; }
  void SetTag(xf::Object value) { tag_ = std::move(value); }

 private:
  xf::Object tag_;
};

}  // namespace Kestrune::KrChart::XForms
