#pragma once

// What the label pass of the range and financial families hands to its hooks, and a delegate
// that answers label views and texts from a script.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace kr::testing {

// A series of kind S that records the drawn texts, the connectors, and whether each label box
// was placed as a delegate's view (without margins); it needs the data marker's markers shown.
template <class S>
class RecordingLabels : public S {
 public:
  std::vector<std::string> texts;
  std::vector<bool> placedAsView;
  int connectors = 0;

  void drawLabelInContextWithCenterXAndCenterYForIndex(const std::string& text, plat::cg::Context&,
                                                       double, double, std::int64_t) override {
    texts.push_back(text);
  }
  // Called once per label after its box is placed (with markers shown).
  void drawMarkerInContextWithCenterXAndCenterYForIndex(plat::cg::Context&, double, double,
                                                        std::int64_t) override {
    placedAsView.push_back(this->isCustomView());
  }
  void drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(plat::cg::Context&, double, double,
                                                               double, double,
                                                               const plat::cg::ColorRef&,
                                                               std::int64_t) override {
    ++connectors;
  }
  // Runs one label pass into a bitmap, recording afresh.
  void runLabelPass() {
    texts.clear();
    placedAsView.clear();
    connectors = 0;
    auto image = plat::cg::Image::create({320, 240}, 1, plat::cg::Image::Background::White);
    plat::cg::Context context(image);
    this->drawMarkerAndLabelInContext(context);
  }
};

// Answers the label view callback from `views` in call order (a view where true), and, when
// `emptyTexts` is set, replaces every text by an empty one.
class ScriptedLabelDelegate : public KRChartDelegate {
 public:
  std::vector<bool> views;
  bool emptyTexts = false;

  bool respondsTo(std::string_view selector) const override {
    return (selector == kChartViewForDataMarkerLabelAtDataPointIndexInSeries && !views.empty()) ||
           (selector == kChartFormattedDataMarkerLabelForLabelDataPointAtIndex && emptyTexts);
  }
  std::shared_ptr<plat::ui::View> chartViewForDataMarkerLabelAtDataPointIndexInSeries(
      KRChart&, const std::string&, std::int64_t, KRSeries&) override {
    const bool give = next_ < views.size() && views[next_];
    ++next_;
    return give ? std::make_shared<plat::ui::View>(plat::cg::Rect(0, 0, 20, 10)) : nullptr;
  }
  std::string chartFormattedDataMarkerLabelForLabelDataPointAtIndex(KRChart&, const std::string&,
                                                                    std::int64_t) override {
    return {};
  }

 private:
  std::size_t next_ = 0;
};

}  // namespace kr::testing
