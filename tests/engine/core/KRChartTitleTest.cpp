/*
 * Checks how a chart title passes on its settings, which depends on the kind of host that observes
 * it. A chart or legend view observer gets values written into its label, an axis observer gets
 * keys instead, and with another kind of observer the title just stores the value. Layout requests
 * take a separate path: they go to the chart stored in the title, whoever the observer is. The
 * Host double plays all three roles and records labels, keys and layout requests, so a test can
 * also see what did not happen.
 */
#include "engine/core/KRChartTitle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/KRTitleLabel.h"
#include "platform/text/TextDrawing.h"
#include "tests/engine/core/KeyRecorder.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::EdgeInsets;
using plat::cg::Size;
using plat::cg::TextAlignment;
using plat::text::Font;
using testing::KeyRecorder;
using Keys = std::vector<std::string>;

// A stand-in for the chart view, the legend view or an axis. It also receives
// keys, so a test sees when a title reports one where it must not.
class Host : public KeyRecorder, public KRChartTitleHost {
 public:
  // The kind is fixed at construction because it decides which route the title takes for this
  // host.
  explicit Host(Kind kind) : kind_(kind) {}
  Kind chartTitleHostKind() const override { return kind_; }
  std::shared_ptr<KRTitleLabel> titleAliasForChartTitle() const override { return label; }
  std::shared_ptr<KRChartTitleHost> chartForChartTitle() const override { return chart; }
  void setNeedsLayoutForChartTitle() override { ++layoutRequests; }

  // Each host owns a separate label, which lets a test tell whether the chart's or the legend
  // view's label was written.
  std::shared_ptr<KRTitleLabel> label = std::make_shared<KRTitleLabel>();
  // Stays null unless a test links a legend view to its chart. The title reads it through
  // chartForChartTitle.
  std::shared_ptr<Host> chart;
  // Counts requests instead of performing layout, so repeated requests remain visible.
  int layoutRequests = 0;

 private:
  Kind kind_;
};

// A title wired to a chart in both ways it needs: as observer, which selects the label to write
// to, and as stored chart, which receives the layout requests. The fixture keeps the chart alive
// for as long as the title.
struct ChartFixture {
  std::shared_ptr<Host> chart = std::make_shared<Host>(KRChartTitleHost::Kind::Chart);
  KRChartTitle title;
  ChartFixture() {
    title.setObserver(chart);
    title.setChart(chart);
  }
};

TEST(KRChartTitleTest, Defaults) {
  KRChartTitle title;
  EXPECT_TRUE(title.text().empty());
  EXPECT_FALSE(title.textColor());
  EXPECT_EQ(title.font(), Font::named("Helvetica neue", 15));
  EXPECT_EQ(title.textAlignment(), TextAlignment::Center);
  EXPECT_EQ(title.edgeInsets(), EdgeInsets(5, 10, 5, 10));
  EXPECT_EQ(title.backgroundColor(), Color::clearColor());
  EXPECT_FALSE(title.borderColor());
  EXPECT_EQ(title.borderWidth(), 0);
  // The stored opacity starts at 0, so tests that look for an opacity being passed on set another
  // value first.
  EXPECT_EQ(title.opacity(), 0);
  EXPECT_FALSE(title.chart());
  EXPECT_FALSE(title.legend());
  EXPECT_FALSE(title.label());
}

TEST(KRChartTitleTest, ChartTitlePushesIntoTheChartLabelAndRequestsLayout) {
  ChartFixture f;
  f.title.setText("Sales");
  f.title.setText("Sales");  // nothing compares: pushed and requested again
  EXPECT_EQ(f.chart->label->text(), "Sales");
  // Two calls give two requests even though the text is the same. Unlike the legend setters, the
  // title setters do not drop equal values.
  EXPECT_EQ(f.chart->layoutRequests, 2);

  const auto blue = Color::blueColor();
  const auto font = Font::named("Helvetica neue", 20);
  f.title.setTextColor(blue);
  f.title.setFont(font);
  f.title.setTextAlignment(TextAlignment::Right);
  f.title.setOpacity(0.5f);
  EXPECT_EQ(f.chart->label->textColor(), blue);
  EXPECT_EQ(f.chart->label->font(), font);
  EXPECT_EQ(f.chart->label->textAlignment(), TextAlignment::Right);
  EXPECT_EQ(f.chart->label->opacity(), 0.5);
  // The count is two requests from the texts plus one from the font. Colour, alignment and opacity
  // reach the label without asking for layout.
  EXPECT_EQ(f.chart->layoutRequests, 3);  // only text and font ask for layout

  // The chart paints the box itself: no label change for these.
  f.title.setBorderWidth(2);
  f.title.setBorderColor(Color::redColor());
  f.title.setBackgroundColor(Color::grayColor());
  EXPECT_EQ(f.title.borderWidth(), 2);
  EXPECT_EQ(f.chart->label->borderWidth(), 0);
  EXPECT_FALSE(f.chart->label->borderColor());
  EXPECT_FALSE(f.chart->label->backgroundColor());
  EXPECT_EQ(f.chart->layoutRequests, 3);
  // A chart observer is served through its label, so it must not receive keys as well.
  EXPECT_TRUE(f.chart->keys.empty());
}

TEST(KRChartTitleTest, LegendTitleAdoptsTheLegendViewsChartWhenItsTextIsSet) {
  auto chart = std::make_shared<Host>(KRChartTitleHost::Kind::Chart);
  auto legendView = std::make_shared<Host>(KRChartTitleHost::Kind::LegendView);
  // The title is not given a chart directly. It can only find one by asking the legend view, which
  // is why this link has to exist before the text is set.
  legendView->chart = chart;
  KRChartTitle title;
  title.setObserver(legendView);
  title.setLegend(legendView);

  // Setting the font does not look up the legend view's chart, so at this point there is nobody to
  // ask for layout.
  title.setFont(Font::named("Helvetica neue", 11));  // no chart yet: no layout
  EXPECT_EQ(chart->layoutRequests, 0);
  // Setting the text makes the title store the legend view's chart and then request layout from
  // it. From here on a font change reaches that chart too, which brings the count to 2.
  title.setText("Series");
  EXPECT_EQ(title.chart(), chart);
  EXPECT_EQ(chart->layoutRequests, 1);
  EXPECT_EQ(legendView->label->text(), "Series");
  title.setFont(Font::named("Helvetica neue", 12));
  EXPECT_EQ(chart->layoutRequests, 2);
  EXPECT_EQ(legendView->label->font(), Font::named("Helvetica neue", 12));
  EXPECT_EQ(chart->label->font(), nullptr);  // the chart's own label is not touched

  title.setBackgroundColor(Color::whiteColor());
  title.setBorderColor(Color::blackColor());
  title.setBorderWidth(1.5f);
  title.setOpacity(1);
  // In contrast to a chart title, a legend title hands background and border to the label.
  EXPECT_EQ(legendView->label->backgroundColor(), Color::whiteColor());
  EXPECT_EQ(legendView->label->borderColor(), Color::blackColor());
  EXPECT_EQ(legendView->label->borderWidth(), 1.5);
  EXPECT_EQ(legendView->label->opacity(), 1);
  EXPECT_TRUE(legendView->keys.empty());
}

// The axis route reports repeated and unchanged values too: the same text twice gives two keys,
// and setting the current font still gives one. Opacity and edge insets are the two setters used
// here that leave no key.
TEST(KRChartTitleTest, AxisObserverReceivesKeysForEverySetExceptOpacity) {
  auto axis = std::make_shared<Host>(KRChartTitleHost::Kind::Axis);
  KRChartTitle title;
  title.setObserver(axis);
  title.setText("Year");
  title.setText("Year");
  title.setTextColor(nullptr);
  title.setFont(title.font());
  title.setTextAlignment(TextAlignment::Left);
  title.setBackgroundColor(nullptr);
  title.setBorderColor(nullptr);
  title.setBorderWidth(0);
  title.setOpacity(1);
  title.setEdgeInsets({1, 1, 1, 1});
  EXPECT_EQ(axis->takeKeys(),
            (Keys{"KRChartTitle.text", "KRChartTitle.text", "KRChartTitle.textColor",
                  "KRChartTitle.font", "KRChartTitle.textAlignment", "KRChartTitle.backgroundColor",
                  "KRChartTitle.borderColor", "KRChartTitle.borderWidth"}));
  // The axis gets keys only. Its label stays untouched, even though the host offers one.
  EXPECT_TRUE(axis->label->text().empty());
}

TEST(KRChartTitleTest, OtherObserversOnlyStore) {
  ChartFixture f;  // a chart as `chart`, but the observer is something else
  auto other = std::make_shared<KeyRecorder>();
  // Replacing the observer leaves the stored chart in place, which separates the label route from
  // the layout route.
  f.title.setObserver(other);
  f.title.setText("Kept");
  f.title.setOpacity(0.25f);
  EXPECT_EQ(f.title.text(), "Kept");
  EXPECT_EQ(f.title.opacity(), 0.25f);
  EXPECT_TRUE(other->keys.empty());
  EXPECT_TRUE(f.chart->label->text().empty());
  EXPECT_EQ(f.chart->layoutRequests, 1);  // the stored chart still gets its layout request
  // No observer and no chart at all.
  KRChartTitle lone;
  // With neither observer nor chart, the setters must still store the value and must not call
  // through a null host.
  lone.setText("x");
  lone.setFont(nullptr);
  EXPECT_EQ(lone.text(), "x");
}

TEST(KRChartTitleTest, SetLabelCopiesFontAlignmentAndColour) {
  KRChartTitle title;
  title.setTextColor(Color::redColor());
  title.setTextAlignment(TextAlignment::Left);
  auto label = std::make_shared<KRTitleLabel>();
  title.setLabel(label);
  EXPECT_EQ(title.label(), label);
  // Attaching a label brings it in line with values that were set earlier, so the order of setting
  // the title and attaching the label does not matter for these three.
  EXPECT_EQ(label->font(), title.font());
  EXPECT_EQ(label->textAlignment(), TextAlignment::Left);
  EXPECT_EQ(label->textColor(), Color::redColor());
  // Null is accepted here and detaches the label.
  title.setLabel(nullptr);
  EXPECT_FALSE(title.label());
}

TEST(KRChartTitleTest, RefusesNonFiniteNumbers) {
  ChartFixture f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  f.title.setOpacity(0.5f);
  // The refused value must reach neither the title nor the label, so both are checked against the
  // earlier 0.5.
  f.title.setOpacity(nan);
  f.title.setBorderWidth(std::numeric_limits<float>::infinity());
  // A single NaN inset discards the whole set, including its three valid zeros.
  f.title.setEdgeInsets({nan, 0, 0, 0});
  EXPECT_EQ(f.title.opacity(), 0.5f);
  EXPECT_EQ(f.chart->label->opacity(), 0.5);
  EXPECT_EQ(f.title.borderWidth(), 0);
  EXPECT_EQ(f.title.edgeInsets(), EdgeInsets(5, 10, 5, 10));
}

TEST(KRChartTitleTest, MeasuresTextWithInsets) {
  KRChartTitle title;
  // All four insets differ, so a mixed-up side shows. Left and right add 10 + 20 = 30 to the
  // width, top and bottom add 5 + 7 = 12 to the height.
  title.setEdgeInsets({5, 10, 7, 20});
  EXPECT_EQ(title.measureChartTitle(), Size::zero());  // no text, insets or not
  // The computed size takes the offered width and the measured height, which is 0 without text.
  EXPECT_EQ(title.computeSize({300, 200}), Size(300, 0));

  title.setText("Monthly sales");
  const Size text = plat::text::measureText("Monthly sales", title.font().get());
  ASSERT_GT(text.width, 0);
  const Size measured = title.measureChartTitle();
  // The expected sum is narrowed to float because the measured size has float precision. Comparing
  // with the unrounded double could fail on the last digits.
  EXPECT_EQ(measured.width, static_cast<float>(text.width + 30));
  EXPECT_EQ(measured.height, static_cast<float>(text.height + 12));
  // The offered height of 10 is no upper limit. The insets alone need 12, and the full measured
  // height is returned.
  EXPECT_EQ(title.computeSize({300, 10}), Size(300, measured.height));
  // A bigger font measures bigger.
  title.setFont(Font::named("Helvetica neue", 30));
  EXPECT_GT(title.measureChartTitle().height, measured.height);
  // No font measures with the default font.
  title.setFont(nullptr);
  // The insets account for exactly 30, so a larger width proves that the text was still measured
  // without a font.
  EXPECT_GT(title.measureChartTitle().width, 30);

  // A NaN, negative or infinite width becomes 0 instead of spreading into later layout arithmetic.
  for (double bad : {std::nan(""), -5.0, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(title.computeSize({bad, 10}).width, 0);
  }
}

}  // namespace
}  // namespace kr
