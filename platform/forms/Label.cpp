/*
 * Creates the descriptors behind Label's text, colour, font size and font attributes; the class's
 * accessors go through them, and each carries its value type and default.
 */
#include "platform/forms/Label.h"

namespace xf {

const BindableProperty Label::TextProperty =
    BindableProperty::Create<Label, std::string>("Text", std::string());
const BindableProperty Label::TextColorProperty =
    BindableProperty::Create<Label, Color>("TextColor", Color::Default());
const BindableProperty Label::FontSizeProperty =
    BindableProperty::Create<Label, double>("FontSize", -1.0);
const BindableProperty Label::FontAttributesProperty =
    BindableProperty::Create<Label, xf::FontAttributes>("FontAttributes", FontAttributes::None);

}  // namespace xf
