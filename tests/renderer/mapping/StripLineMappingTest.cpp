/*
 * Creates engine strip lines from model strip lines and checks what arrives, both at creation and
 * when the model changes afterwards. A test sets up a model line, passes it to Create, then reads
 * the returned proxy; later writes to the model must show up in that same proxy. The context held
 * by the fixture ties the two sides together: it finds the peer of a model object and counts the
 * handlers on a style. Label styles get their own tests because they can be replaced, set to null
 * or shared, and the collection test covers a nested edit.
 */
#include <string>
#include <vector>

#include "binding/generated/AxesProxies.h"
#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeAxisBase.h"
#include "platform/forms/Collections.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"
#include "renderer/core/Conversions.h"
#include "renderer/mapping/NativeCounterparts.h"
#include "renderer/mapping/StripLineMapping.h"
#include "tests/renderer/mapping/MappingTestSupport.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace strip_line_tests {

using Insets = plat::cg::EdgeInsets;

class StripLineMapping : public MappingTest {
 protected:
  // Goes through the same entry point for both kinds and lets the cast to N prove which proxy was
  // made. A wrong kind or a missing proxy records a failure but does not stop the test, and null
  // is returned.
  template <class N, class M>
  std::shared_ptr<N> Create(M& line) {
    auto native = CreateNativeStripLine(*ctx_, line);
    auto typed = std::dynamic_pointer_cast<N>(native);
    EXPECT_NE(typed, nullptr);
    return typed;
  }
};

// A strip line that is neither numerical nor date-time.
class PlainStripLine : public ChartStripLine {};

TEST_F(StripLineMapping, EachKindGetsItsEngineStripLine) {
  auto numerical = std::make_shared<ChartNumericalStripLine>();
  numerical->SetStart(2.5);
  numerical->SetWidth(1.5);
  numerical->SetRepeatEvery(4);
  numerical->SetRepeatUntil(20);
  auto n = Create<proxy::KRChartNumericalStripLine>(*numerical);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->Start(), 2.5);
  EXPECT_EQ(n->Width(), 1.5);
  EXPECT_EQ(n->RepeatEvery(), 4);
  EXPECT_EQ(n->RepeatUntil(), 20);
  EXPECT_EQ(ctx_->PeerAs<proxy::KRChartNumericalStripLine>(numerical.get()), n);
  // Written after creation, so the value can arrive solely through the subscription that creation
  // set up.
  numerical->SetStart(3);
  EXPECT_EQ(n->Start(), 3) << "followed after creation";

  auto dates = std::make_shared<ChartDateTimeStripLine>();
  auto d = Create<proxy::KRChartDateTimeStripLine>(*dates);
  EXPECT_NE(d, nullptr);

  auto plain = std::make_shared<PlainStripLine>();
  plain->SetWidth(3);
  // Called directly, not through Create, because null is the expected result here and Create
  // reports null as a failure.
  EXPECT_EQ(CreateNativeStripLine(*ctx_, *plain), nullptr);
  EXPECT_TRUE(ctx_->Peer(plain.get()).IsNull());
  plain->SetWidth(4);  // ignored: no engine strip line
}

TEST_F(StripLineMapping, DateTimeStripLineDatesAndIntervalTypes) {
  auto line = std::make_shared<ChartDateTimeStripLine>();
  const xf::DateTime start(2020, 3, 4, 5, 6, 7, 0, xf::DateTimeKind::Utc);
  line->SetStart(start);
  line->SetRepeatUntil(xf::DateTime(2021, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  auto n = Create<proxy::KRChartDateTimeStripLine>(*line);
  ASSERT_NE(n, nullptr);
  ASSERT_TRUE(n->Start().isDate());
  // The expected seconds come from the renderer's own conversion, so this checks that the start
  // date is carried over, not how a date is converted.
  EXPECT_EQ(n->Start().doubleValue(), ToNSDate(start).secondsSince1970);
  EXPECT_TRUE(n->RepeatUntil().isDate());

  // A date set back to none reaches the engine as none.
  line->SetStart(std::nullopt);
  line->SetRepeatUntil(std::nullopt);
  EXPECT_TRUE(n->Start().isNil());
  EXPECT_TRUE(n->RepeatUntil().isNil());

  // The engine numbers are not a plain shift of the model's: 0 to 4 gain one, 5 jumps to 7 and 6
  // stays 6. Keep the row for 6 last, since the checks after the loop expect the engine to still
  // hold its 6.
  const std::vector<std::pair<int, int>> types = {{0, 1}, {1, 2}, {2, 3}, {3, 4},
                                                  {4, 5}, {5, 7}, {6, 6}};
  for (auto [model, engine] : types) {
    SCOPED_TRACE(model);
    line->SetWidthType(static_cast<StripLineIntervalType>(model));
    line->SetRepeatEveryType(static_cast<StripLineIntervalType>(model));
    EXPECT_EQ(n->WidthType(), engine);
    EXPECT_EQ(n->RepeatEveryType(), engine);
  }
  // 9 and -1 lie on either side of the table. Neither has an engine value, so both properties keep
  // the 6 left by the last row.
  line->SetWidthType(static_cast<StripLineIntervalType>(9));
  line->SetRepeatEveryType(static_cast<StripLineIntervalType>(-1));
  EXPECT_EQ(n->WidthType(), 6) << "outside the table: unchanged";
  EXPECT_EQ(n->RepeatEveryType(), 6);
}

TEST_F(StripLineMapping, SharedStripLineNames) {
  auto line = std::make_shared<ChartNumericalStripLine>();
  // Red is written first so that the unset colour replaces a real value instead of being the state
  // the property started in. The stroke below does the same.
  line->SetFillColor(xf::Color(1, 0, 0));
  line->SetFillColor(xf::Color());
  line->SetStrokeColor(xf::Color(1, 0, 0));
  line->SetStrokeColor(xf::Color());
  line->SetStrokeWidth(2.5f);
  line->SetText("Target");
  line->SetIsVisible(false);
  line->SetIsPixelWidth(true);
  line->SetEnableSegmentStripLine(true);
  line->SetSegmentAxisName("x2");
  // The segment bounds are untyped, so the start is text and the end a number here, and each must
  // arrive as its own kind.
  line->SetSegmentStartValue(xf::Object::From(std::string("Mar")));
  line->SetSegmentEndValue(xf::Object::From(12.5));
  auto n = Create<proxy::KRChartNumericalStripLine>(*line);
  ASSERT_NE(n, nullptr);
  const auto fill = Rgba(n->BackgroundColor());
  EXPECT_NEAR(fill[0], 0.86667, 1e-6);
  EXPECT_NEAR(fill[2], 0.8667, 1e-6);
  EXPECT_NEAR(fill[3], 0.9, 1e-6) << "unset fill: light translucent grey";
  EXPECT_EQ(Rgba(n->BorderColor())[3], 0) << "unset stroke: transparent";
  EXPECT_EQ(n->BorderWidth(), 2.5f);
  EXPECT_EQ(n->Text(), "Target");
  EXPECT_FALSE(n->Visible());
  EXPECT_TRUE(n->IsPixelWidth());
  EXPECT_TRUE(n->EnableSegmentStripLine());
  EXPECT_EQ(n->SegmentAxisName(), "x2");
  EXPECT_EQ(n->SegmentStartValue().stringValue(), "Mar");
  EXPECT_EQ(n->SegmentEndValue().doubleValue(), 12.5);

  const xf::DateTime when(2021, 6, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc);
  // Replaces text with a date on a line that is already mapped, so the engine value has to change
  // its kind as well as its content.
  line->SetSegmentStartValue(xf::Object::From(when));
  EXPECT_TRUE(n->SegmentStartValue().isDate());
  EXPECT_EQ(n->SegmentStartValue().doubleValue(), ToNSDate(when).secondsSince1970);
}

TEST_F(StripLineMapping, LabelStyleDefaultsAlignmentsAndBaseNames) {
  auto line = std::make_shared<ChartNumericalStripLine>();
  auto style = line->LabelStyle();
  style->SetBorderThickness(xf::Thickness(2, 5, 7, 9));
  style->SetAngle(30.5);
  auto n = Create<proxy::KRChartNumericalStripLine>(*line);
  ASSERT_NE(n, nullptr);
  auto label = n->LabelStyle();
  EXPECT_EQ(label->VerticalAlignment(), 2) << "defaults: centred";
  EXPECT_EQ(label->HorizontalAlignment(), 2);
  EXPECT_EQ(label->Font()->pointSize(), 9);
  EXPECT_EQ(label->BorderWidth(), 2.0f) << "the thickness' left side";
  EXPECT_EQ(label->Angle(), 30.5f);
  EXPECT_EQ(label->Margin(), Insets(1, 1, 1, 1)) << "the model style's recorded margin of 1";
  EXPECT_EQ(ctx_->PeerAs<proxy::KRStripLineLabelStyle>(style.get()), label);

  // The numbering runs the other way round in the engine: 0 becomes 2, 1 stays 1 and 2 becomes 0.
  // The undefined value 7 reads as 0 too.
  const std::vector<std::pair<int, int>> alignments = {{0, 2}, {1, 1}, {2, 0}, {7, 0}};
  for (auto [model, engine] : alignments) {
    SCOPED_TRACE(model);
    style->SetVerticalAlignment(static_cast<ChartLabelAlignment>(model));
    style->SetHorizontalAlignment(static_cast<ChartLabelAlignment>(model));
    EXPECT_EQ(label->VerticalAlignment(), engine);
    EXPECT_EQ(label->HorizontalAlignment(), engine);
  }
  style->SetAngle(kNaN);
  EXPECT_EQ(label->Angle(), 30.5f) << "a NaN angle changes nothing";
  // The thickness lists left, top, right, bottom, while the insets list top, left, bottom, right.
  // Fractions are cut off, not rounded, so left 2.9, top 3.9, right 4.9 and bottom 5.9 give insets
  // of 3, 2, 5, 4.
  style->SetMargin(xf::Thickness(2.9, 3.9, 4.9, 5.9));
  EXPECT_EQ(label->Margin(), Insets(3, 2, 5, 4));
}

TEST_F(StripLineMapping, ReplacedLabelStyleStopsReachingTheEngine) {
  auto line = std::make_shared<ChartNumericalStripLine>();
  auto oldStyle = line->LabelStyle();
  oldStyle->SetAngle(10);
  auto n = Create<proxy::KRChartNumericalStripLine>(*line);
  // Held across the replacements below, to show that the engine label style is refilled in place
  // and not exchanged for another object.
  auto label = n->LabelStyle();

  auto newStyle = std::make_shared<ChartStripLineLabelStyle>();
  newStyle->SetVerticalAlignment(ChartLabelAlignment::Start);
  // The old style's angle of 10 must not survive. The engine style goes back to its defaults,
  // angle 0, before the new style's values are applied, here Start as 0.
  line->SetLabelStyle(newStyle);
  EXPECT_EQ(n->LabelStyle(), label);
  EXPECT_EQ(label->Angle(), 0.0f) << "defaults first";
  EXPECT_EQ(label->VerticalAlignment(), 0);

  oldStyle->SetAngle(45);
  EXPECT_EQ(label->Angle(), 0.0f);
  // A count of zero shows that the old style was unsubscribed, not merely that its change was
  // ignored.
  EXPECT_EQ(ctx_->Handlers().CountOn(*oldStyle), 0u);
  newStyle->SetAngle(15);
  EXPECT_EQ(label->Angle(), 15.0f);

  // Null counts as a replacement too: the angle of 15 falls back to 0 and the style just removed
  // loses its handler.
  line->SetLabelStyle(nullptr);
  EXPECT_EQ(label->Angle(), 0.0f);
  newStyle->SetAngle(60);
  EXPECT_EQ(label->Angle(), 0.0f);
  EXPECT_EQ(ctx_->Handlers().CountOn(*newStyle), 0u);
}

TEST_F(StripLineMapping, SharedLabelStyleKeepsFollowingTheOtherStripLine) {
  auto shared = std::make_shared<ChartStripLineLabelStyle>();
  auto first = std::make_shared<ChartNumericalStripLine>();
  auto second = std::make_shared<ChartNumericalStripLine>();
  first->SetLabelStyle(shared);
  second->SetLabelStyle(shared);
  auto a = Create<proxy::KRChartNumericalStripLine>(*first);
  auto b = Create<proxy::KRChartNumericalStripLine>(*second);
  // Both strip lines listen to the one shared style. Replacing it on the first must drop the first
  // line's subscription alone; removing all handlers from the style would also cut off the second.
  first->SetLabelStyle(std::make_shared<ChartStripLineLabelStyle>());
  shared->SetAngle(20);
  EXPECT_EQ(b->LabelStyle()->Angle(), 20.0f) << "still the second strip line's style";
  EXPECT_EQ(a->LabelStyle()->Angle(), 0.0f);
}

// An application handler that adds to the strip-line collection from inside its own change is
// refused by the collection; the engine keeps what was added before.
TEST_F(StripLineMapping, CollectionEditedInItsOwnHandler) {
  auto axis = std::make_shared<NumericalAxis>();
  auto engineAxis = std::make_shared<proxy::KRNumericalAxis>();
  auto lines = std::make_shared<NumericalStripLineCollection>();
  // Following starts before the test adds its own handler, so both are subscribed when the first
  // line is added.
  FollowStripLines(*ctx_, lines.get(), engineAxis);
  int refused = 0;
  lines->CollectionChanged().Add([&](xf::RefObject&, const xf::NotifyCollectionChangedEventArgs&) {
    // Bounds the nesting: if the collection accepted the inner adds, the handler would stop once
    // more than three lines were in it instead of recursing without end.
    if (lines->Count() > 3) return;
    try {
      lines->Add(std::make_shared<ChartNumericalStripLine>());
    } catch (const xf::InvalidOperationException&) {
      ++refused;
    }
  });
  lines->Add(std::make_shared<ChartNumericalStripLine>());
  // The outer add raises one change, whose handler tries one inner add and is refused. The model
  // and the engine then both hold the single outer line.
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(lines->Count(), 1);
  EXPECT_EQ(engineAxis->StripLines().size(), 1u);
  lines->Clear();
  EXPECT_EQ(engineAxis->StripLines().size(), 0u);
}

}  // namespace strip_line_tests
}  // namespace Kestrune::KrChart::XForms::iOS::test
