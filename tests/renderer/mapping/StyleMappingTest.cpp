/*
 * Carries model styles over to engine styles and checks the converted values, the defaults for
 * unset values and the end of following. ReplayStyle copies a whole model style and keeps
 * following it, MapStyle carries one named property, and UnhookStyle ends the following.
 * ChartDefaultStyles fills an engine style with no model involved. Tests write to the model before
 * the replay to check the copy, and after it to check the subscription.
 */
#include <limits>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ChartLineStyle.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"
#include "renderer/mapping/ChartDefaultStyles.h"
#include "renderer/mapping/StyleMapping.h"
#include "tests/renderer/mapping/MappingTestSupport.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace {

class StyleMapping : public MappingTest {
 protected:
  // Starts from a fresh engine style, so a value read back comes from the replay or from the
  // proxy's own initial state. The model is still followed after the return, which later writes in
  // the tests rely on.
  template <class N>
  std::shared_ptr<N> Replay(xf::BindableObject& model, StyleHandler handler, bool numeric = false) {
    auto native = std::make_shared<N>();
    ReplayStyle(*ctx_, &model, *native, handler, numeric);
    return native;
  }
};

TEST_F(StyleMapping, LabelFormatPicksANumberOrADateFormatter) {
  // The numeric field is the input, whether the axis is numeric; the number field is the
  // expectation, whether a number formatter results. The pattern is what that formatter must hold.
  struct Case {
    std::optional<std::string> format;
    bool numeric;
    bool number;
    std::string pattern;
  };
  // A numeric axis gets a number formatter whatever the format says, even for a date pattern.
  // Otherwise the format decides: "#.##" gives a number formatter and "MM/dd/yyyy" a date
  // formatter. With no format, the axis kind picks both the formatter and its default pattern.
  for (const Case& c : std::vector<Case>{
           {"#.##", false, true, "#.##"},
           {"MM/dd/yyyy", false, false, "MM/dd/yyyy"},
           {"MM/dd/yyyy", true, true, "MM/dd/yyyy"},
           {"0.00", false, true, "0.00"},
           // Quoted text is no date field, yet the probe writes it without its quotes.
           {"0.0 'kg'", false, false, "0.0 'kg'"},
           {std::nullopt, true, true, "#.##"},
           {std::nullopt, false, false, "MM/dd/yyyy"},
           // Empty is a format of its own, not the absent one.
           {"", true, true, ""},
           {"", false, true, ""},
       }) {
    SCOPED_TRACE(c.format.value_or("(null)") + (c.numeric ? " numeric" : ""));
    auto model = std::make_shared<ChartAxisLabelStyle>();
    // A throwaway format goes in first, so that the rows with no format really clear a value.
    model->SetLabelFormat(std::string("x"));
    model->SetLabelFormat(c.format);
    model->SetIsNumericAxis(c.numeric);
    auto native = Replay<proxy::KRAxisLabelStyle>(*model, StyleHandler::LabelStyle, c.numeric);
    auto formatter = native->LabelFormatter();
    if (c.number) {
      auto number = std::dynamic_pointer_cast<plat::ns::NumberFormatter>(formatter);
      ASSERT_NE(number, nullptr);
      EXPECT_EQ(number->positiveFormat(), c.pattern);
      // The negative pattern is checked as well because the formatter holds it separately from the
      // positive one.
      EXPECT_EQ(number->negativeFormat(), c.pattern);
    } else {
      auto date = std::dynamic_pointer_cast<plat::ns::DateFormatter>(formatter);
      ASSERT_NE(date, nullptr);
      EXPECT_EQ(date->dateFormat(), c.pattern);
    }
  }
}

TEST_F(StyleMapping, LabelStyleConversions) {
  auto model = std::make_shared<DataMarkerLabelStyle>();
  model->SetBorderThickness(xf::Thickness(2.9, 5, 7, 9));
  // Given as left, top, right, bottom. Each side is cut toward zero and NaN becomes 0, so the
  // insets are top 2, left 1, bottom -3 and right 0.
  model->SetMargin(xf::Thickness(1.7, 2.2, kNaN, -3.9));
  // 7 is no defined position; the engine receives 3 for it.
  model->SetLabelPosition(static_cast<DataMarkerLabelPosition>(7));
  model->SetAngle(45.9);
  model->SetTextColor(xf::Color(1, 0, 0)), model->SetTextColor(xf::Color());
  model->SetBackgroundColor(xf::Color(1, 0, 0)), model->SetBackgroundColor(xf::Color());
  auto native = Replay<proxy::KRDataMarkerLabelStyle>(*model, StyleHandler::LabelStyle);
  EXPECT_EQ(native->BorderWidth(), 2.9f) << "the left side";
  const plat::cg::EdgeInsets margin = native->Margin();
  EXPECT_EQ(margin.top, 2);
  EXPECT_EQ(margin.left, 1);
  EXPECT_EQ(margin.bottom, -3);
  EXPECT_EQ(margin.right, 0);
  EXPECT_EQ(native->LabelPosition(), 3);
  EXPECT_EQ(native->Angle(), 45);
  // The two unset colours have different fallbacks: text becomes opaque black, the background
  // fully transparent.
  EXPECT_EQ(Rgba(native->Color()), (std::array<double, 4>{0, 0, 0, 1}));
  EXPECT_EQ(Rgba(native->BackgroundColor())[3], 0);

  model->SetAngle(kNaN);
  EXPECT_EQ(native->Angle(), 45) << "an angle that is no number changes nothing";
  // Whole degrees are cut toward zero, so -0.5 gives 0 where rounding down would give -1. The
  // change from 45 proves that the value was written.
  model->SetAngle(-0.5);
  EXPECT_EQ(native->Angle(), 0);
}

TEST_F(StyleMapping, TrackballAxisLabelAlignment) {
  // The order is reversed as for strip-line labels. Each row uses a new pair of styles, so the 0
  // expected for the undefined 9 is a value actually written, not one left by the row before.
  for (auto [model, engine] : std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {2, 0}, {9, 0}}) {
    auto style = std::make_shared<ChartTrackballAxisLabelStyle>();
    auto native = Replay<proxy::KRChartTrackballAxisLabelStyle>(*style, StyleHandler::LabelStyle);
    // A marker outside the expected results: if the mapping wrote nothing, the 7 would remain and
    // the check would fail.
    native->SetLabelAlignment(7);
    style->SetLabelAlignment(static_cast<ChartLabelAlignment>(model));
    // Setting 0 may leave the model as it was and raise no change, so the property is mapped by
    // hand for that row.
    if (model == 0)
      MapStyle(*ctx_, ChartTrackballAxisLabelStyle::LabelAlignmentProperty.PropertyName(), *style,
               *native);
    EXPECT_EQ(native->LabelAlignment(), engine) << model;
  }
}

TEST_F(StyleMapping, DashesReachOnlyEngineLinesThatHaveThem) {
  auto model = std::make_shared<ChartLineStyle>();
  auto plain = std::make_shared<proxy::KRLineStyle>();
  auto grid = std::make_shared<proxy::KRAxisGridLineStyle>();
  model->SetStrokeDashArray(std::make_shared<DoubleArray>(std::vector<double>{4, 1, 2}));
  // The plain line style has no dashes to receive. The call must pass without effect, and the
  // colour and width mapped below must still reach that same object.
  MapStyle(*ctx_, ChartLineStyle::StrokeDashArrayProperty.PropertyName(), *model, *plain);
  MapStyle(*ctx_, ChartLineStyle::StrokeDashArrayProperty.PropertyName(), *model, *grid);
  ASSERT_NE(grid->Dashes(), nullptr);
  EXPECT_EQ(Numbers(grid->Dashes()), (std::vector<double>{4, 1, 2})) << "in order";

  model->SetStrokeColor(xf::Color());
  model->SetStrokeWidth(1.5);
  MapStyle(*ctx_, ChartLineStyle::StrokeColorProperty.PropertyName(), *model, *plain);
  MapStyle(*ctx_, ChartLineStyle::StrokeWidthProperty.PropertyName(), *model, *plain);
  // An unset stroke colour is replaced by a default whose red part is 184 of 255, about 0.72.
  EXPECT_NEAR(Rgba(plain->LineColor())[0], 184 / 255.0, 1e-6);
  EXPECT_EQ(plain->LineWidth().doubleValue(), 1.5);
}

TEST_F(StyleMapping, TickAndTrackballMarkerStyles) {
  auto tick = std::make_shared<ChartAxisTickStyle>();
  tick->SetLineSize(6.5);
  tick->SetStrokeWidth(2);
  auto engineTick = Replay<proxy::KRAxisTickStyle>(*tick, StyleHandler::TickStyle);
  EXPECT_EQ(engineTick->LineSize().doubleValue(), 6.5);
  EXPECT_EQ(engineTick->LineWidth().doubleValue(), 2);
  // Changes the size alone, so a mapping that mixed up size and width would disturb the width of
  // 2.
  tick->SetLineSize(3.25);
  EXPECT_EQ(engineTick->LineSize().doubleValue(), 3.25) << "followed";
  EXPECT_EQ(engineTick->LineWidth().doubleValue(), 2) << "the size is not the width";

  auto marker = std::make_shared<ChartTrackballMarkerStyle>();
  marker->SetColor(xf::Color(1, 0, 0));
  // Clearing the two colours ends differently: the marker's fill reaches the engine as no colour
  // at all, its border as a transparent one.
  marker->SetColor(xf::Color());
  marker->SetBorderColor(xf::Color(1, 0, 0));
  marker->SetBorderColor(xf::Color());
  marker->SetWidth(9.5);
  auto engineMarker =
      Replay<proxy::KRChartTrackballMarkerStyle>(*marker, StyleHandler::TrackballMarkerStyle);
  EXPECT_EQ(Rgba(engineMarker->Color())[0], -1) << "no colour";
  EXPECT_EQ(Rgba(engineMarker->BorderColor())[3], 0) << "transparent";
  EXPECT_EQ(engineMarker->Width(), 9.5f);
}

TEST_F(StyleMapping, ReplacedStyleStopsReachingItsEngineStyle) {
  auto engine = std::make_shared<proxy::KRAxisLineStyle>();
  auto old = std::make_shared<ChartLineStyle>();
  ReplayStyle(*ctx_, old.get(), *engine, StyleHandler::AxisLineStyle);
  old->SetStrokeWidth(4);
  EXPECT_EQ(engine->LineWidth().doubleValue(), 4);
  // Takes the same handler kind that the replay was given. Without this step the old style would
  // stay subscribed, and its later width of 8 would overwrite the fresh style's 6.
  UnhookStyle(*ctx_, old.get(), StyleHandler::AxisLineStyle);
  auto fresh = std::make_shared<ChartLineStyle>();
  fresh->SetStrokeWidth(6);
  ReplayStyle(*ctx_, fresh.get(), *engine, StyleHandler::AxisLineStyle);
  EXPECT_EQ(engine->LineWidth().doubleValue(), 6);
  old->SetStrokeWidth(8);
  EXPECT_EQ(engine->LineWidth().doubleValue(), 6);
  fresh->SetStrokeWidth(7);
  EXPECT_EQ(engine->LineWidth().doubleValue(), 7);
  // A null style leaves the engine style as its owner's defaults left it.
  ReplayStyle(*ctx_, nullptr, *engine, StyleHandler::AxisLineStyle);
  EXPECT_EQ(engine->LineWidth().doubleValue(), 7);
}

TEST_F(StyleMapping, DataMarkerChildDefaults) {
  auto label = std::make_shared<proxy::KRDataMarkerLabelStyle>();
  ChartDefaultStyles::DataMarkerLabelStyle(*label);
  EXPECT_EQ(label->BorderWidth(), 1.0f);
  EXPECT_EQ(label->Margin().left, 1);
  ASSERT_NE(label->Font(), nullptr);
  auto number = std::dynamic_pointer_cast<plat::ns::NumberFormatter>(label->LabelFormatter());
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->positiveFormat(), "#.##");
  EXPECT_EQ(number->negativeFormat(), "#.##");
  // Label styles share their default formatter while the locale stays; after a change of the
  // current locale they get one for the new locale.
  auto second = std::make_shared<proxy::KRDataMarkerLabelStyle>();
  ChartDefaultStyles::DataMarkerLabelStyle(*second);
  // Compares pointers: the same formatter object is expected, not just an equal pattern.
  EXPECT_EQ(second->LabelFormatter(), label->LabelFormatter());
  const plat::ns::Locale before = plat::ns::Locale::current();
  plat::ns::Locale::setCurrent(plat::ns::Locale("de_DE"));
  ChartDefaultStyles::DataMarkerLabelStyle(*second);
  auto german = std::dynamic_pointer_cast<plat::ns::NumberFormatter>(second->LabelFormatter());
  // The current locale is shared by the whole process. It is put back before the assertions,
  // because a failed ASSERT leaves the test at once and later tests would run under the German
  // locale.
  plat::ns::Locale::setCurrent(before);
  ASSERT_NE(german, nullptr);
  // The first label still holds the earlier formatter, so the new locale must have produced a
  // separate object.
  EXPECT_NE(german, number);
  EXPECT_EQ(german->locale(), plat::ns::Locale("de_DE"));
  EXPECT_EQ(german->stringFromNumber(1.5), "1,5");

  auto connector = std::make_shared<proxy::KRConnectorLineStyle>();
  ChartDefaultStyles::ConnectorLineStyle(*connector, false);
  EXPECT_EQ(connector->ConnectorRotationAngle(), 90.0f);
  EXPECT_EQ(connector->LineWidth().doubleValue(), 1);
  // The default is an empty dash array, not a missing one.
  EXPECT_EQ(connector->Dashes()->count(), 0u);
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::test
