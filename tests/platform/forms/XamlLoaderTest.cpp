#include "platform/forms/XamlLoader.h"

#include <gtest/gtest.h>

#include "platform/forms/DateTime.h"
#include "platform/forms/Element.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/forms/ValueConverters.h"

namespace {

enum class Shade { Light = 0, Dark = 1 };
// The values are separate bits, so Left and Right together make 3.
enum class Edges { None = 0, Left = 1, Right = 2 };

// An abstract kind: markup may name it (as a property element's owner) but not create it.
class Gizmo : public xf::View {};

class Widget;
using WidgetPtr = std::shared_ptr<Widget>;
using Numbers = std::shared_ptr<xf::List<double>>;

class WidgetList : public xf::ObservableCollection<WidgetPtr> {};

// A view with a property of every kind markup converts, an object, a collection, a plain
// (not bindable) property and a read-only one.
class Widget : public Gizmo {
 public:
  static const xf::BindableProperty SizeProperty, CountProperty, RatioProperty, ShownProperty,
      CaptionProperty, ShadeProperty, EdgesProperty, TintProperty, PaddingProperty, FontProperty,
      StartProperty, LimitProperty, DashesProperty, PartProperty, PartsProperty;
  // The property's default is a null pointer. Each widget gets a list of its own here, so elements
  // the markup puts under Parts have somewhere to go and are not shared between widgets.
  Widget() { Set(PartsProperty, std::make_shared<WidgetList>()); }
  std::string Note() const { return note_; }
  void SetNote(const std::string& v) { note_ = v; }
  // Registered without a setter, which makes it the read-only case.
  int Id() const { return 7; }

 private:
  std::string note_;
};

// Create without an explicit value type takes it from the default, so 0, 0.0 and 0.0f give int,
// double and float properties; changing a literal changes which converter the markup uses.
const xf::BindableProperty Widget::SizeProperty = xf::BindableProperty::Create<Widget>("Size", 0.0);
const xf::BindableProperty Widget::CountProperty = xf::BindableProperty::Create<Widget>("Count", 0);
const xf::BindableProperty Widget::RatioProperty =
    xf::BindableProperty::Create<Widget>("Ratio", 0.0f);
const xf::BindableProperty Widget::ShownProperty =
    xf::BindableProperty::Create<Widget>("Shown", false);
const xf::BindableProperty Widget::CaptionProperty =
    xf::BindableProperty::Create<Widget>("Caption", std::string());
const xf::BindableProperty Widget::ShadeProperty =
    xf::BindableProperty::Create<Widget>("Shade", Shade::Light);
const xf::BindableProperty Widget::EdgesProperty =
    xf::BindableProperty::Create<Widget>("Edges", Edges::None);
const xf::BindableProperty Widget::TintProperty =
    xf::BindableProperty::Create<Widget>("Tint", xf::Color());
const xf::BindableProperty Widget::PaddingProperty =
    xf::BindableProperty::Create<Widget>("Padding", xf::Thickness());
const xf::BindableProperty Widget::FontProperty =
    xf::BindableProperty::Create<Widget>("Font", xf::Font());
const xf::BindableProperty Widget::StartProperty =
    xf::BindableProperty::Create<Widget>("Start", std::optional<xf::DateTime>());
// The default of 5 differs from null, so a test can tell a limit set to null from one left alone.
const xf::BindableProperty Widget::LimitProperty =
    xf::BindableProperty::Create<Widget>("Limit", std::optional<double>(5.0));
const xf::BindableProperty Widget::DashesProperty =
    xf::BindableProperty::Create<Widget>("Dashes", Numbers());
const xf::BindableProperty Widget::PartProperty =
    xf::BindableProperty::Create<Widget>("Part", WidgetPtr());
const xf::BindableProperty Widget::PartsProperty =
    xf::BindableProperty::Create<Widget>("Parts", std::shared_ptr<WidgetList>());

// A plain object that is not bindable; its fields are reachable by name through the registry,
// which is how a binding to Name reads it.
class Person : public xf::RefObject {
 public:
  std::string name = "Ada";
  double height = 1.7;
};

// Each test reaches this before it loads markup, so tests may run alone or in any order; the
// static initialiser runs the registration on the first call only.
void Register() {
  static const bool once = [] {
    // Without Creatable the name still resolves, so markup that asks for a Gizmo is told that the
    // type cannot be created and not that it is unknown.
    xf::TypeRegistry::Class<Gizmo>("Gizmo").Inherits<xf::View>().InNamespace("LoaderTests");
    xf::TypeRegistry::Class<Widget>("Widget")
        .Inherits<Gizmo>()
        .InNamespace("LoaderTests")
        .Creatable()
        .Property("Note", &Widget::Note, &Widget::SetNote)
        .Property("Id", &Widget::Id);
    xf::TypeRegistry::Class<WidgetList>("WidgetList")
        .InNamespace("LoaderTests")
        .Creatable()
        .Items<WidgetPtr>();
    xf::TypeRegistry::Class<Person>("Person")
        .InNamespace("LoaderTests")
        .Creatable()
        .Field("Name", &Person::name)
        .Field("Height", &Person::height);
    xf::ValueConverters::Enum<Shade>({{"Light", Shade::Light}, {"Dark", Shade::Dark}});
    // The last argument allows several names in one value, such as Left, Right; Shade is
    // registered without it.
    xf::ValueConverters::Enum<Edges>(
        {{"None", Edges::None}, {"Left", Edges::Left}, {"Right", Edges::Right}}, true);
    return true;
  }();
  (void)once;
}

// The default namespace holds the forms types, and w holds the types registered above. The tag has
// to stay on one line, because the expected line numbers below count from it.
constexpr const char* kHeader =
    R"(<ContentPage xmlns="http://xamarin.com/schemas/2014/forms" xmlns:x="http://schemas.microsoft.com/winfx/2009/xaml" xmlns:w="clr-namespace:LoaderTests;assembly=Tests">)";

// A page whose body starts on line 2.
std::string Page(const std::string& body) {
  return std::string(kHeader) + "\n" + body + "\n</ContentPage>\n";
}

std::shared_ptr<xf::ContentPage> Load(const std::string& markup) {
  Register();
  auto page = std::make_shared<xf::ContentPage>();
  xf::LoadFromXaml(page, markup, "Test.xaml");
  return page;
}

TEST(XamlLoaderTest, AttributesSetPropertiesThroughTheConverterOfTheirType) {
  // Caption keeps its blanks because a string takes the text as it stands, while Size accepts
  // blanks around its number. The empty pair of braces in Note marks the rest as plain text, so
  // {literal} is not read as a markup extension.
  auto page = Load(Page(
      R"(<w:Widget Size=" 2.5e1 " Count="-3" Ratio="0.5" Shown="true" Caption="  spaced  "
          Shade="Dark" Edges="Left, Right" Tint="#80FF0000" Padding="1,2" Font="Serif, 12, Italic"
          Start="2020-01-31T13:45:30.5Z" Limit="{x:Null}" Dashes="2 3,4" Note="{}{literal}"
          WidthRequest="100"/>)"));
  auto w = std::dynamic_pointer_cast<Widget>(page->Content());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Get<double>(Widget::SizeProperty), 25.0);
  EXPECT_EQ(w->Get<int>(Widget::CountProperty), -3);
  EXPECT_EQ(w->Get<float>(Widget::RatioProperty), 0.5f);
  EXPECT_TRUE(w->Get<bool>(Widget::ShownProperty));
  EXPECT_EQ(w->Get<std::string>(Widget::CaptionProperty), "  spaced  ");
  EXPECT_EQ(w->Get<Shade>(Widget::ShadeProperty), Shade::Dark);
  // Left is 1 and Right is 2, so the combined value is 3; Edges has no operator to combine them,
  // hence the cast.
  EXPECT_EQ(static_cast<int>(w->Get<Edges>(Widget::EdgesProperty)), 3);
  EXPECT_EQ(w->Get<xf::Color>(Widget::TintProperty), xf::Color(1, 0, 0, 128 / 255.0));
  EXPECT_EQ(w->Get<xf::Thickness>(Widget::PaddingProperty), xf::Thickness(1, 2));
  EXPECT_EQ(w->Get<xf::Font>(Widget::FontProperty),
            xf::Font::OfSize("Serif", 12, xf::FontAttributes::Italic));
  auto start = w->Get<std::optional<xf::DateTime>>(Widget::StartProperty);
  ASSERT_TRUE(start);
  EXPECT_EQ(*start, xf::DateTime(2020, 1, 31, 13, 45, 30, 500));
  // Checked apart because DateTime equality ignores the kind; the Z in the text is what makes it
  // Utc.
  EXPECT_EQ(start->Kind(), xf::DateTimeKind::Utc);
  EXPECT_EQ(w->Get<std::optional<double>>(Widget::LimitProperty), std::nullopt);
  EXPECT_EQ(w->Get<Numbers>(Widget::DashesProperty)->Items(), (std::vector<double>{2, 3, 4}));
  EXPECT_EQ(w->Note(), "{literal}");
  EXPECT_EQ(w->WidthRequest(), 100);
}

TEST(XamlLoaderTest, PropertyElementsCollectionsContentAndNames) {
  // Gizmo.WidthRequest is accepted inside a Widget because Widget inherits from Gizmo. Text in a
  // property element has its outer blanks removed, unlike the same text in an attribute.
  auto page = Load(Page(R"(<StackLayout x:Name="Stack" Orientation="Horizontal">
  <w:Widget x:Name="First">
    <w:Widget.Caption>  Hello  </w:Widget.Caption>
    <w:Gizmo.WidthRequest>40</w:Gizmo.WidthRequest>
    <w:Widget.Part><w:Widget x:Name="Inner" Count="1"/></w:Widget.Part>
    <w:Widget.Parts>
      <w:Widget Count="2"/>
      <w:Widget Count="3"/>
    </w:Widget.Parts>
  </w:Widget>
  <ContentView><w:Widget x:Name="Second"/></ContentView>
</StackLayout>)"));
  auto stack = page->FindByName<xf::StackLayout>("Stack");
  ASSERT_NE(stack, nullptr);
  // Neither the page nor the stack names a property for its child elements; they go to the page's
  // content and to the stack's list of children.
  EXPECT_EQ(page->Content(), stack);
  EXPECT_EQ(stack->Orientation(), xf::StackOrientation::Horizontal);
  ASSERT_EQ(stack->Children().size(), 2u);
  auto first = page->FindByName<Widget>("First");
  EXPECT_EQ(stack->Children()[0], first);
  EXPECT_EQ(first->Get<std::string>(Widget::CaptionProperty), "Hello");
  EXPECT_EQ(first->WidthRequest(), 40);
  EXPECT_EQ(first->Get<WidgetPtr>(Widget::PartProperty), page->FindByName<Widget>("Inner"));
  auto parts = first->Get<std::shared_ptr<WidgetList>>(Widget::PartsProperty);
  // Inner is set as Part, so it does not count among the parts.
  ASSERT_EQ(parts->Count(), 2);
  EXPECT_EQ(parts->At(1)->Get<int>(Widget::CountProperty), 3);
  auto box = std::dynamic_pointer_cast<xf::ContentView>(stack->Children()[1]);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Content(), page->FindByName<Widget>("Second"));
  // Children find names through the scope of the page they belong to.
  EXPECT_EQ(box->Content()->FindByName<Widget>("First"), first);
  EXPECT_EQ(page->FindByName("Nobody"), nullptr);
}

TEST(XamlLoaderTest, BindingsReadTheContextTheMarkupGives) {
  auto page =
      Load(Page(R"(<ContentPage.BindingContext><w:Person Name="Grace"/></ContentPage.BindingContext>
<w:Widget Caption="{Binding Name}" Size="{Binding Path=Height}">
  <w:Widget.Part><w:Widget Caption="{Binding}"/></w:Widget.Part>
</w:Widget>)"));
  auto person = page->BindingContext().As<std::shared_ptr<Person>>();
  ASSERT_NE(person, nullptr);
  auto w = std::dynamic_pointer_cast<Widget>(page->Content());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Get<std::string>(Widget::CaptionProperty), "Grace");
  EXPECT_EQ(w->Get<double>(Widget::SizeProperty), 1.7);
  // A binding without a path reads the context itself (converted to text here); the part
  // has no parent element, so it has no context and keeps the default.
  EXPECT_EQ(w->Get<WidgetPtr>(Widget::PartProperty)->Get<std::string>(Widget::CaptionProperty), "");
  // A context set on the widget replaces the inherited Person. The path Name leads nowhere on a
  // string, so the caption returns to its default and does not keep Grace.
  w->SetBindingContext(xf::Object::From(std::string("direct")));
  EXPECT_EQ(w->Get<std::string>(Widget::CaptionProperty), "");
}

struct BadCase {
  const char* name;
  std::string markup;
  int line, column;
  std::string reason;
};

TEST(XamlLoaderTest, BadMarkupRaisesWithLineColumnAndSentenceAndLeavesThePageEmpty) {
  // One line of 128 open tags. The page is level 1, so the 128th ContentView is level 129, the
  // first one too deep.
  const std::string deep = [] {
    std::string s;
    for (int i = 0; i < 128; ++i)
      s += "<ContentView>";
    return s;
  }();
  // The blanks alone reach the limit, so the header and the closing tag push the text over it.
  const std::string huge = Page(std::string(xf::MaxMarkupBytes, ' '));
  const BadCase cases[] = {
      {"malformed", Page("<w:Widget>\n<w:Widget/>"), 4, 3,
       "The markup is not well-formed XML: mismatched tag."},
      {"unbound prefix", Page("<q:Widget/>"), 2, 1,
       "The markup is not well-formed XML: unbound prefix."},
      {"doctype",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE p [<!ENTITY a \"aaaaaaaa\"><!ENTITY b "
       "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n" +
           Page("<w:Widget Caption=\"&b;\"/>"),
       2, 1, "A document type declaration is not allowed."},
      {"unknown namespace", Page("<q:Widget xmlns:q=\"urn:nowhere\"/>"), 2, 1,
       "The XML namespace 'urn:nowhere' is not known."},
      {"unregistered clr-namespace", Page("<q:Widget xmlns:q=\"clr-namespace:Nowhere\"/>"), 2, 1,
       "The XML namespace 'clr-namespace:Nowhere' is not known."},
      {"no namespace", Page("<Widget xmlns=\"\"/>"), 2, 1,
       "The element 'Widget' has no XML namespace."},
      {"unknown element", Page("<w:Gadget/>"), 2, 1,
       "There is no type 'Gadget' in the XML namespace "
       "'clr-namespace:LoaderTests;assembly=Tests'."},
      {"not creatable", Page("<w:Gizmo/>"), 2, 1, "The type 'Gizmo' cannot be created."},
      {"unknown property", Page("<w:Widget Sise=\"1\"/>"), 2, 1,
       "The type 'Widget' has no property 'Sise'."},
      {"unknown property element",
       Page("<w:Widget>\n  <w:Widget.Sise>1</w:Widget.Sise>\n</w:Widget>"), 3, 3,
       "The type 'Widget' has no property 'Sise'."},
      {"property element of another type",
       Page("<w:Widget>\n  <ContentView.Content/>\n</w:Widget>"), 3, 3,
       "The property element 'ContentView.Content' does not belong to 'Widget'."},
      {"bad number", Page("<w:Widget Size=\"wide\"/>"), 2, 1,
       "The value 'wide' is not valid for the property 'Size', which takes a number."},
      {"bad enumeration", Page("<w:Widget Shade=\"Medium\"/>"), 2, 1,
       "The value 'Medium' is not valid for the property 'Shade', which takes one of Light, "
       "Dark."},
      {"bad thickness", Page("<w:Widget Padding=\"1,2,3\"/>"), 2, 1,
       "The value '1,2,3' is not valid for the property 'Padding', which takes one, two or four "
       "numbers."},
      {"object from text", Page("<w:Widget Part=\"x\"/>"), 2, 1,
       "The property 'Part' cannot be set from text; it takes an element."},
      {"binding on a plain property", Page("<w:Widget Note=\"{Binding Name}\"/>"), 2, 1,
       "The property 'Note' of 'Widget' is not bindable."},
      {"binding options", Page("<w:Widget Caption=\"{Binding Name, Mode=TwoWay}\"/>"), 2, 1,
       "The binding '{Binding Name, Mode=TwoWay}' takes only a path."},
      {"unknown extension", Page("<w:Widget Caption=\"{StaticResource Key}\"/>"), 2, 1,
       "The markup extension '{StaticResource Key}' is not known."},
      {"null for a value", Page("<w:Widget Size=\"{x:Null}\"/>"), 2, 1,
       "The property 'Size' cannot be null."},
      {"read-only", Page("<w:Widget Id=\"3\"/>"), 2, 1, "The property 'Id' is read-only."},
      {"unsupported x: attribute", Page("<w:Widget x:Key=\"k\"/>"), 2, 1,
       "The attribute 'x:Key' is not supported here."},
      {"duplicate name",
       Page(
           "<StackLayout>\n  <w:Widget x:Name=\"A\"/>\n  <w:Widget x:Name=\"A\"/>\n</StackLayout>"),
       4, 3, "The name 'A' is used twice."},
      {"content where none", Page("<w:Widget>\n  <w:Widget/>\n</w:Widget>"), 3, 3,
       "The type 'Widget' has no content property."},
      {"text where none", Page("<w:Widget>words</w:Widget>"), 2, 1,
       "The type 'Widget' has no content property."},
      {"wrong element for a property",
       Page("<w:Widget>\n  <w:Widget.Part><ContentView/></w:Widget.Part>\n</w:Widget>"), 3, 18,
       "The property 'Part' cannot take a 'ContentView'."},
      {"two elements for one value",
       Page("<w:Widget>\n  <w:Widget.Part><w:Widget/><w:Widget/></w:Widget.Part>\n</w:Widget>"), 3,
       29, "The property 'Part' of 'Widget' takes one element."},
      {"root of another type", "<ContentView xmlns=\"http://xamarin.com/schemas/2014/forms\"/>", 1,
       1, "The root element 'ContentView' does not match the object the markup is loaded into."},
      // The page is the first level.
      {"too deep", Page(deep + "<w:Widget/>"), 2, 127 * 13 + 1,
       "Elements nest deeper than 128 levels."},
      {"too large", huge, 1, 1,
       "The markup is larger than 1 MiB (" + std::to_string(huge.size()) + " bytes)."},
  };
  for (const BadCase& c : cases) {
    Register();
    auto page = std::make_shared<xf::ContentPage>();
    // A page that had content and a context: the context stays, the content goes.
    xf::LoadFromXaml(
        page,
        Page("<ContentPage.BindingContext><w:Person/></ContentPage.BindingContext><ContentView/>"),
        "Good.xaml");
    // Kept to compare identity later: a failed load must leave this same Person in place, not an
    // equal copy.
    const xf::Object context = page->BindingContext();
    try {
      xf::LoadFromXaml(page, c.markup, "Bad.xaml");
      // Reached only when the bad markup loads; recording a failure here lets the remaining cases
      // run.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const xf::MarkupException& e) {
      EXPECT_EQ(e.SourceName(), "Bad.xaml") << c.name;
      EXPECT_EQ(e.Line(), c.line) << c.name;
      EXPECT_EQ(e.Column(), c.column) << c.name;
      EXPECT_EQ(e.Reason(), c.reason) << c.name;
      EXPECT_EQ(std::string(e.what()), "Bad.xaml:" + std::to_string(c.line) + ":" +
                                           std::to_string(c.column) + ": " + c.reason)
          << c.name;
    }
    // Holds for each case, even the oversized markup: the old content goes when a load fails, so
    // neither the earlier ContentView nor part of the new tree is left.
    EXPECT_EQ(page->Content(), nullptr) << c.name;
    EXPECT_TRUE(xf::SameObject(page->BindingContext(), context)) << c.name;
  }
}

TEST(XamlLoaderTest, AFaultAfterTheRootsOwnSettingsLeavesThemUnset) {
  Register();
  auto page = std::make_shared<xf::ContentPage>();
  EXPECT_THROW(xf::LoadFromXaml(page,
                                Page("<ContentPage.BindingContext><w:Person/></"
                                     "ContentPage.BindingContext>\n<w:Widget Size=\"x\"/>"),
                                "Bad.xaml"),
               xf::MarkupException);
  EXPECT_TRUE(page->BindingContext().IsNull());
  // Looking up a name after a failed load gives null and does not throw.
  EXPECT_EQ(page->FindByName("anything"), nullptr);
  EXPECT_THROW(xf::LoadFromXaml(nullptr, Page(""), "x"), xf::ArgumentException);
}

}  // namespace
