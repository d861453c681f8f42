#pragma once

// Page markup: builds the content of a page (or of any element) from XAML text.
//
//   auto page = std::make_shared<ChartPage>();              // a ContentPage
//   xf::LoadFromXaml(page, markupText, "ChartPage.xaml");    // throws xf::MarkupException
//   auto chart = page->FindByName<KrChart>("Chart");         // the element named x:Name="Chart"
//
// XML namespaces. An element names a registered type in one of three kinds of namespace:
//   - the forms toolkit's, FormsXmlNamespace: ContentPage, ContentView, ScrollView, StackLayout;
//   - the markup language's, MarkupXmlNamespace (or its 2006 form), prefixed "x" by custom:
//     the attributes x:Name (any element) and x:Class (the root; not checked) and the
//     extension {x:Null}; it names no types;
//   - "clr-namespace:N" or "clr-namespace:N;assembly=A": the types registered in namespace N.
//     An application makes its own types available by registering them there, at start-up:
//
//       xf::TypeRegistry::Class<SampleViewModel>("SampleViewModel")
//           .InNamespace("Ploventa")
//           .Creatable()
//           .Property("Items", &SampleViewModel::Items, &SampleViewModel::SetItems);
//
//     and the markup declares xmlns:local="clr-namespace:Ploventa". The chart model's types
//     live in "Kestrune.KrChart.XForms" once RegisterModelTypes() (model/control) has run.
// Any other namespace is an error.
//
// What the markup can say:
//   - An element creates an instance of its type (the type must be Creatable).
//   - An attribute sets a public, writable property. The text is converted by the converter of
//     the property's value type (see ValueConverters.h): numbers, True/False, text, enumeration
//     members by name, colours by name or #hex, thicknesses of 1, 2 or 4 numbers, fonts, dates,
//     lists of numbers or colours, and each of these as an optional. "{}" starts literal text.
//   - {Binding Path}, {Binding Path=Path} or {Binding} binds a bindable property to a dotted
//     path on the binding context; {x:Null} sets null.
//   - A property element, <Owner.Property>, sets a property to the one element it holds, or
//     adds every element it holds to the collection the property holds; text in it is converted
//     as an attribute's is. Owner is the element's type or one of its bases.
//   - Elements and text directly inside an element go to its type's content property (for
//     ContentPage and ContentView: Content), or are added to it when it is a collection
//     (StackLayout).
//   - The root element names the type of the object loaded into (or a base of it) and sets its
//     properties; for example <ContentPage.BindingContext><local:SampleViewModel/>
//     </ContentPage.BindingContext> gives the page its view model.
//
// Safety: a document type declaration is refused outright, so there are no entities and
// nothing is read from a file or the network; the markup is at most MaxMarkupBytes long and
// elements nest at most MaxMarkupDepth deep.
//
// Errors: every fault raises MarkupException with the source name, the line and column of the
// element concerned (of the fault for malformed XML) and a sentence. The root object is then
// left without content (its content property null); its other properties are untouched, as
// the whole document is checked and built before anything is set on the root.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace xf {

class Element;

inline constexpr std::string_view FormsXmlNamespace = "http://xamarin.com/schemas/2014/forms";
inline constexpr std::string_view MarkupXmlNamespace =
    "http://schemas.microsoft.com/winfx/2009/xaml";
inline constexpr std::string_view MarkupXmlNamespace2006 =
    "http://schemas.microsoft.com/winfx/2006/xaml";
// The type registry namespace of the forms toolkit's own types.
inline constexpr std::string_view FormsTypeNamespace = "xf";

inline constexpr std::size_t MaxMarkupBytes = 1024 * 1024;
inline constexpr int MaxMarkupDepth = 128;

class MarkupException : public std::runtime_error {
 public:
  MarkupException(std::string sourceName, int line, int column, std::string reason);
  const std::string& SourceName() const { return sourceName_; }
  // 1-based; the first character of a line is column 1.
  int Line() const { return line_; }
  int Column() const { return column_; }
  // The sentence alone; what() is "source:line:column: sentence".
  const std::string& Reason() const { return reason_; }

 private:
  std::string sourceName_;
  int line_;
  int column_;
  std::string reason_;
};

// Builds the markup into root (see above). ArgumentException for a null root.
void LoadFromXaml(const std::shared_ptr<Element>& root, std::string_view markup,
                  std::string_view sourceName);

// Registers the forms toolkit's own types for markup. LoadFromXaml calls it; calling it again
// does nothing.
void RegisterFormsTypes();

}  // namespace xf
