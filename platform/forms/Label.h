#pragma once

#include <string>

#include "platform/forms/Element.h"
#include "platform/forms/ValueTypes.h"

namespace xf {

// A view that shows a piece of text. A text colour left at Color::Default() and a font size that
// is not a positive number leave the choice to the platform (black, its label font size).
class Label : public View {
 public:
  static const BindableProperty TextProperty;
  static const BindableProperty TextColorProperty;
  static const BindableProperty FontSizeProperty;
  static const BindableProperty FontAttributesProperty;

  std::string Text() const { return Get<std::string>(TextProperty); }
  void SetText(std::string value) { Set(TextProperty, std::move(value)); }
  Color TextColor() const { return Get<Color>(TextColorProperty); }
  void SetTextColor(Color value) { Set(TextColorProperty, value); }
  double FontSize() const { return Get<double>(FontSizeProperty); }
  void SetFontSize(double value) { Set(FontSizeProperty, value); }
  xf::FontAttributes FontAttributes() const {
    return Get<xf::FontAttributes>(FontAttributesProperty);
  }
  void SetFontAttributes(xf::FontAttributes value) { Set(FontAttributesProperty, value); }
};

}  // namespace xf
