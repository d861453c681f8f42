/*
 * Checks the chart's style and model objects: which property names they record as pending changes,
 * which defaults they start with, how some margins and borders vary by platform, and how a binding
 * context or a disposal passes from an owner to its children. The tests build fresh objects, act
 * through setters, and compare getters or the names Recorded reads from a pending list. Outside
 * the platform test the model runs as iOS, so platform-dependent defaults are the iOS ones. The
 * last tests cover the data point and range navigator styles, judged by raised events and by IsSet
 * instead.
 */
#include "model/chart/ModelObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "model/chart/ChartColorModel.h"
#include "model/chart/ChartDataMarker.h"
#include "model/chart/ChartDataPoint.h"
#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ChartLegend.h"
#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeNavigatorStyle.h"
#include "tests/support/RecordingPlatformService.h"

namespace {

using namespace Kestrune::KrChart::XForms;
using kr_test::Recorded;
using Names = std::vector<std::string>;

// One row of the table below. The function hands over just the list, so the object that filled it
// may already be gone when the list is compared.
struct NewObjectCase {
  const char* name;
  std::function<std::shared_ptr<PendingChangeList>()> make;
  Names expected;
};

// The temporary object dies at the end of the statement; the returned shared pointer keeps its
// list alive. As a plain function template it fits the table's std::function once T is named.
template <class T>
std::shared_ptr<PendingChangeList> ListOf() {
  return std::make_shared<T>()->PendingChanges();
}

// The comparison is exact, so a constructor that sets one more property, or sets the same ones in
// another order, fails its row. ChartLegend, for example, has to record Title before LabelStyle.
TEST(ModelObjectTest, NewObjectsRecordWhatTheirConstructorsSet) {
  const NewObjectCase cases[] = {
      {"ChartLabelStyle", ListOf<ChartLabelStyle>, {"<marker>"}},
      {"ChartAxisLabelStyle", ListOf<ChartAxisLabelStyle>, {"<marker>", "Margin"}},
      {"ChartStripLineLabelStyle", ListOf<ChartStripLineLabelStyle>, {"<marker>", "Margin"}},
      {"DataMarkerLabelStyle", ListOf<DataMarkerLabelStyle>, {"<marker>"}},
      {"ChartTrackballAxisLabelStyle",
       ListOf<ChartTrackballAxisLabelStyle>,
       {"<marker>", "Margin"}},
      {"ChartTrackballLabelStyle",
       ListOf<ChartTrackballLabelStyle>,
       {"<marker>", "Margin", "BorderThickness"}},
      {"ChartLegendLabelStyle", ListOf<ChartLegendLabelStyle>, {"<marker>"}},
      {"ChartLineStyle", ListOf<ChartLineStyle>, {"<marker>"}},
      {"ConnectorLineStyle", ListOf<ConnectorLineStyle>, {"<marker>"}},
      {"ChartAxisTickStyle", ListOf<ChartAxisTickStyle>, {"<marker>"}},
      {"ChartTrackballMarkerStyle", ListOf<ChartTrackballMarkerStyle>, {"<marker>"}},
      {"ChartColorModel", ListOf<ChartColorModel>, {"<marker>", "CustomColors"}},
      {"ChartDataMarker",
       ListOf<ChartDataMarker>,
       {"<marker>", "LabelContent", "ConnectorLineStyle", "LabelStyle"}},
      {"ChartTitle", ListOf<ChartTitle>, {"<marker>"}},
      {"ChartAxisTitle", ListOf<ChartAxisTitle>, {"<marker>"}},
      {"ChartLegend", ListOf<ChartLegend>, {"<marker>", "Title", "LabelStyle", "IsVisible"}},
      {"legend's title",
       [] { return std::make_shared<ChartLegend>()->Title()->PendingChanges(); },
       {"<marker>", "TextAlignment"}},
      {"ChartNumericalStripLine", ListOf<ChartNumericalStripLine>, {"<marker>", "LabelStyle"}},
      {"ChartDateTimeStripLine", ListOf<ChartDateTimeStripLine>, {"<marker>", "LabelStyle"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Recorded(c.make()), c.expected) << c.name;
}

// A name enters the list at its first change and keeps that place. Here Margin comes from the
// constructor, then TextColor and LabelsPosition follow; the later Blue and Outside change values
// but add no second entry.
TEST(ModelObjectTest, RecordingKeepsFirstOrderSkipsUnchangedValuesAndStopsOnAnEmptyList) {
  auto style = std::make_shared<ChartAxisLabelStyle>();
  style->SetTextColor(xf::Color::Red);
  style->SetLabelsPosition(AxisElementPosition::Inside);
  style->SetTextColor(xf::Color::Blue);
  style->SetLabelsPosition(AxisElementPosition::Outside);
  style->SetBorderThickness(xf::Thickness(1));  // its default: no change, nothing recorded
  EXPECT_EQ(Recorded(style->PendingChanges()),
            (Names{"<marker>", "Margin", "TextColor", "LabelsPosition"}));

  // A null label format is stored and read back as null, apart from the empty default.
  auto format = std::make_shared<DataMarkerLabelStyle>();
  EXPECT_EQ(format->LabelFormat(), std::optional<std::string>(""));
  format->SetLabelFormat(std::nullopt);
  EXPECT_FALSE(format->LabelFormat().has_value());
  format->SetLabelFormat(std::string());
  EXPECT_EQ(format->LabelFormat(), std::optional<std::string>(""));
  // The format went from empty to null and back to empty, yet its name stays, once. The list tells
  // which properties were touched, not which ones differ from their default now.
  EXPECT_EQ(Recorded(format->PendingChanges()), (Names{"<marker>", "LabelFormat"}));

  auto connector = std::make_shared<ConnectorLineStyle>();
  connector->SetConnectorHeight(4);
  connector->SetStrokeColor(xf::Color::Red);
  connector->SetStrokeDashArray(std::make_shared<DoubleArray>());
  connector->SetStrokeDashArray(std::make_shared<DoubleArray>());  // another array, same name
  EXPECT_EQ(Recorded(connector->PendingChanges()),
            (Names{"<marker>", "ConnectorHeight", "StrokeColor", "StrokeDashArray"}));

  // Clearing takes the marker out too, and an empty list accepts no further names: the width set
  // next leaves the count at 0. The marker a new object starts with is thus what keeps recording
  // going.
  connector->PendingChanges()->Clear();
  connector->SetStrokeWidth(3);
  EXPECT_EQ(connector->PendingChanges()->Count(), 0);
  connector->SetPendingChanges(nullptr);
  connector->SetStrokeWidth(4);  // no list at all is no failure either
  // Storing the value does not depend on recording, so the getter follows the setter even without
  // a list.
  EXPECT_EQ(connector->StrokeWidth(), 4);
}

TEST(ModelObjectTest, DefaultsAreTheIosValues) {
  auto marker = std::make_shared<ChartDataMarker>();
  EXPECT_TRUE(marker->ShowLabel());
  EXPECT_FALSE(marker->ShowMarker());
  EXPECT_TRUE(marker->UseSeriesPalette());
  EXPECT_EQ(marker->MarkerWidth(), 7);
  EXPECT_EQ(marker->MarkerHeight(), 7);
  EXPECT_EQ(marker->MarkerType(), DataMarkerType::Ellipse);
  EXPECT_EQ(marker->MarkerBorderWidth(), 0);
  EXPECT_TRUE(marker->MarkerBorderColor().IsDefault());
  EXPECT_EQ(marker->LabelStyle()->LabelPadding(), 3);

  auto connector = marker->ConnectorLineStyle();
  // NaN compares unequal to itself, so EXPECT_EQ could not match it; std::isnan is the usable
  // check. The tick style further down starts at 1.0 instead.
  EXPECT_TRUE(std::isnan(connector->StrokeWidth()));
  EXPECT_EQ(connector->StrokeDashArray(), nullptr);
  EXPECT_EQ(connector->ConnectorHeight(), 0);
  EXPECT_EQ(connector->ConnectorRotationAngle(), 90);
  EXPECT_EQ(std::make_shared<ChartAxisTickStyle>()->StrokeWidth(), 1.0);

  EXPECT_EQ(std::make_shared<ChartTitle>()->Margin(), xf::Thickness(10, 0, 10, 5));
  EXPECT_EQ(std::make_shared<ChartAxisTitle>()->Margin(), xf::Thickness(2));
  EXPECT_EQ(std::make_shared<ChartTrackballMarkerStyle>()->Width(), 5);
  // This is the border of the iOS row in the platform table further down; the other rows there
  // expect 0.3.
  EXPECT_EQ(std::make_shared<ChartTrackballLabelStyle>()->BorderThickness(), xf::Thickness(0.1));
  auto legend = std::make_shared<ChartLegend>();
  EXPECT_EQ(legend->IconWidth(), 10);
  EXPECT_TRUE(std::isnan(legend->ItemMargin().Left()));
  EXPECT_EQ(legend->DockPosition(), LegendDockPosition::Top);

  auto colors = std::make_shared<ChartColorModel>();
  EXPECT_EQ(colors->Palette(), ChartColorPalette::None);
  EXPECT_EQ(colors->CustomColors()->Count(), 0);

  auto numerical = std::make_shared<ChartNumericalStripLine>();
  EXPECT_TRUE(std::isnan(numerical->Start()));
  EXPECT_EQ(numerical->RepeatUntil(), 0);
  EXPECT_EQ(numerical->SegmentStartValue().As<double>(), 0.0);
  // Segment values are held as xf::Object, so even a numerical strip line takes a date in place of
  // the double it starts with, and gives it back under its own type.
  numerical->SetSegmentEndValue(xf::Object::From(xf::DateTime(2020, 1, 1)));
  EXPECT_EQ(numerical->SegmentEndValue().As<xf::DateTime>(), xf::DateTime(2020, 1, 1));
  auto dated = std::make_shared<ChartDateTimeStripLine>();
  // An unset date start is an empty optional, where the numerical strip line uses NaN.
  EXPECT_FALSE(dated->Start().has_value());
  // The enum values are compared as numbers, so renumbering the enumerators fails here even if
  // their names stay.
  EXPECT_EQ(static_cast<int>(dated->WidthType()), 5);
  EXPECT_EQ(static_cast<int>(dated->RepeatEveryType()), 5);
}

// Every platform and idiom, given explicitly and as the platform the model runs on: the two
// selection forms, and the per-platform values the style constructors choose.
TEST(ModelObjectTest, PlatformSelectFormsAndStyleValuesOnEveryPlatform) {
  // The fields three and five are the expected results of the three-value and five-value
  // selection; the doubles are uniform thicknesses expected from the style constructors.
  struct Case {
    int platform, idiom, three, five;
    double axisMargin, stripMargin, trackballMargin, trackballBorder;
  };
  // The candidates passed in are 1 to 5, so a result names the position that was chosen. Platform
  // 4 gives 4 with idiom 1 but 5 with idiom 0, and 3 in the short form. Platforms 0 and 9 match no
  // position of their own and take the last value; idiom 1 does not change that for 9.
  const Case cases[] = {{1, 0, 1, 1, 1, 1, 5, 0.1}, {2, 0, 2, 2, 1.5, 2, 3.5, 0.3},
                        {3, 0, 3, 3, 0, 0, 5, 0.3}, {4, 1, 3, 4, 0, 0, 5, 0.3},
                        {4, 0, 3, 5, 0, 0, 5, 0.3}, {0, 0, 3, 5, 0, 0, 5, 0.3},
                        {9, 1, 3, 5, 0, 0, 5, 0.3}};
  for (const auto& c : cases) {
    const std::string on = std::to_string(c.platform) + "/" + std::to_string(c.idiom);
    // The trailing arguments are the platform, and in the longer form the idiom as well, so these
    // two calls do not depend on the platform in force.
    EXPECT_EQ(PlatformSelect(1, 2, 3, c.platform), c.three) << on;
    EXPECT_EQ(PlatformSelect(1, 2, 3, 4, 5, c.platform, c.idiom), c.five) << on;
    // Has to exist before the styles are made, because their constructors pick the margins for the
    // platform in force. It lasts for one pass of the loop, and the check after the loop relies on
    // its end bringing iOS back.
    kr_test::RecordingServices services(c.platform, c.idiom);
    EXPECT_EQ(PlatformSelect(1, 2, 3), c.three) << on;
    EXPECT_EQ(PlatformSelect(1, 2, 3, 4, 5), c.five) << on;
    EXPECT_EQ(std::make_shared<ChartAxisLabelStyle>()->Margin(), xf::Thickness(c.axisMargin)) << on;
    EXPECT_EQ(std::make_shared<ChartStripLineLabelStyle>()->Margin(), xf::Thickness(c.stripMargin))
        << on;
    const auto trackball = std::make_shared<ChartTrackballLabelStyle>();
    EXPECT_EQ(trackball->Margin(), xf::Thickness(c.trackballMargin)) << on;
    EXPECT_EQ(trackball->BorderThickness(), xf::Thickness(c.trackballBorder)) << on;
    // This margin has no column in the table: it is 5 on each row, unlike the plain trackball
    // label, which gets 3.5 on platform 2.
    EXPECT_EQ(std::make_shared<ChartTrackballAxisLabelStyle>()->Margin(), xf::Thickness(5)) << on;
  }
  EXPECT_EQ(PlatformId(), xf::Device::iOS);  // restored
  EXPECT_EQ(std::make_shared<ChartAxisLabelStyle>()->Margin(), xf::Thickness(1));
}

TEST(ModelObjectTest, ChildPropertiesPushTheOwnersContextAndRecordOnce) {
  auto marker = std::make_shared<ChartDataMarker>();
  marker->SetBindingContext(xf::Object::From(std::string("ctx")));
  // This child existed before the context was set, so the change was pushed down to it. The style
  // assigned next takes the other route and receives the context on assignment.
  EXPECT_EQ(marker->LabelStyle()->BindingContext().ToString(), "ctx");
  auto style = std::make_shared<DataMarkerLabelStyle>();
  marker->SetLabelStyle(style);
  EXPECT_EQ(style->BindingContext().ToString(), "ctx");
  // A null child is accepted and there is nothing to push the context to. LabelStyle was recorded
  // by the constructor, so neither assignment adds an entry.
  marker->SetLabelStyle(nullptr);
  EXPECT_EQ(Recorded(marker->PendingChanges()),
            (Names{"<marker>", "LabelContent", "ConnectorLineStyle", "LabelStyle"}));
  // The typed setter would reject a title at compile time; the general SetValue has to check the
  // type at run time and throws.
  EXPECT_THROW(marker->SetValue(ChartDataMarker::LabelStyleProperty,
                                xf::Object(std::make_shared<ChartTitle>())),
               xf::ArgumentException);
}

TEST(ModelObjectTest, LegendPassesItsContextToLabelStyleThenTitleBeforeItsOwnHandlers) {
  auto legend = std::make_shared<ChartLegend>();
  Names order;
  // The name is captured by value because the handler runs after watch has returned; the shared
  // list is captured by reference so that the three handlers write into one sequence.
  auto watch = [&](xf::BindableObject& o, const char* name) {
    o.PropertyChanged().Add([&order, name](xf::RefObject&, const xf::PropertyChangedEventArgs& e) {
      if (e.PropertyName() == "BindingContext") order.push_back(name);
    });
  };
  watch(*legend->LabelStyle(), "labelStyle");
  watch(*legend->Title(), "title");
  watch(*legend, "legend");
  // One assignment must reach each watched object once, with the children notified before the
  // legend's own handlers run. A handler on the legend can therefore rely on its children having
  // the new context.
  legend->SetBindingContext(xf::Object::From(1));
  EXPECT_EQ(order, (Names{"labelStyle", "title", "legend"}));
}

TEST(ModelObjectTest, DisposeReleasesChildrenThenADisposablePeerAndIsIdempotent) {
  std::vector<std::string> log;
  auto marker = std::make_shared<ChartDataMarker>();
  // The peers write their names into the shared log when disposed, so the log shows the order of
  // release as well as how often it happened.
  marker->LabelStyle()->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("label", &log));
  marker->ConnectorLineStyle()->SetNativePeer(
      std::make_shared<kr_test::DisposablePeer>("connector", &log));
  marker->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("marker", &log));
  marker->Dispose();
  marker->Dispose();
  EXPECT_EQ(log, (Names{"label", "connector", "marker"}));
  // The peer is let go once disposed, and the second Dispose above added nothing to the log.
  EXPECT_TRUE(marker->NativePeer().IsNull());
  EXPECT_NE(marker->LabelStyle(), nullptr);  // children stay assigned
  marker->SetShowMarker(true);               // and the object stays usable
  EXPECT_TRUE(marker->ShowMarker());

  log.clear();
  auto legend = std::make_shared<ChartLegend>();
  legend->Title()->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("title", &log));
  legend->LabelStyle()->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("labels", &log));
  legend->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("legend", &log));
  legend->Dispose();
  EXPECT_EQ(log, (Names{"labels", "title", "legend"}));  // label style, then title, then peer

  // Dispose has to cope with a missing child, and a peer that cannot be disposed is left in place
  // instead of being cleared.
  legend->SetTitle(nullptr);
  legend->SetNativePeer(xf::Object::From(std::string("not disposable")));
  legend->Dispose();
  EXPECT_EQ(legend->NativePeer().ToString(), "not disposable");
}

TEST(ChartDataPointTest, ConstructorsFillTheFieldsOfEachShape) {
  // In this shape the first number fills both YValue and High, and the second both Low and Size: 5
  // and 2 here. Open, Close and Volume stay 0.
  ChartDataPoint twoValues(xf::Object::From("a"), 5, 2);
  EXPECT_EQ(twoValues.YValue(), 5);
  EXPECT_EQ(twoValues.High(), 5);
  EXPECT_EQ(twoValues.Low(), 2);
  EXPECT_EQ(twoValues.Size(), 2);
  EXPECT_EQ(twoValues.Open() + twoValues.Close() + twoValues.Volume(), 0);
  ChartDataPoint financial(xf::Object::From("a"), 1, 4, 0.5, 3, 9);
  EXPECT_EQ(financial.Open(), 1);
  EXPECT_EQ(financial.High(), 4);
  EXPECT_EQ(financial.Low(), 0.5);
  EXPECT_EQ(financial.Close(), 3);
  EXPECT_EQ(financial.Volume(), 9);
  // The financial shape does not derive YValue from the close or any other price.
  EXPECT_EQ(financial.YValue(), 0);
}

// Unlike the pending list of the styles, which skips unchanged values, a data point reports a set
// even if the value is the same.
TEST(ChartDataPointTest, EverySetRaisesEvenWithTheSameValue) {
  auto point = std::make_shared<ChartDataPoint>(xf::Object::From(1.0), 3.0);
  Names changes;
  // The point is captured by reference: a shared pointer copied into a handler the point itself
  // stores would keep the point alive.
  point->PropertyChanged().Add([&](xf::RefObject& sender, const xf::PropertyChangedEventArgs& e) {
    EXPECT_EQ(&sender, point.get());
    changes.push_back(e.PropertyName());
  });
  point->SetYValue(3.0);
  point->SetXValue(xf::Object::From(1.0));
  EXPECT_EQ(changes, (Names{"YValue", "XValue"}));
}

TEST(RangeNavigatorStyleTest, DefaultsAndWhatTheApplicationSet) {
  auto thumb = std::make_shared<RangeNavigatorThumbStyle>();
  EXPECT_EQ(thumb->Width(), 30.0f);
  EXPECT_EQ(thumb->Height(), 50.0f);
  EXPECT_EQ(thumb->LineWidth(), 2.0f);
  // The width was read above, and reading a default does not count as setting it.
  EXPECT_FALSE(thumb->IsSet(RangeNavigatorThumbStyle::WidthProperty));
  // IsSet tells a value the application chose from an equal default, which comparing values could
  // not do.
  thumb->SetWidth(30.0f);  // the default, but set by the application
  EXPECT_TRUE(thumb->IsSet(RangeNavigatorThumbStyle::WidthProperty));
  auto scale = std::make_shared<RangeNavigatorScaleStyle>();
  EXPECT_EQ(scale->LabelTextAlignment(), RangeNavigatorLabelAlignment::Center);
  EXPECT_EQ(scale->Position(), RangeNavigatorScalePosition::Outside);
  // No font family is an empty optional, not an empty string.
  EXPECT_FALSE(std::make_shared<RangeNavigatorTooltipStyle>()->FontFamily().has_value());
}

}  // namespace
