#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KRChartKeyNotification.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace plat::ui {
class Event;
class GestureRecognizer;
class TapGestureRecognizer;
class Touch;
}  // namespace plat::ui

namespace kr {

class KRAdornmentLayer;
class KRChartHost;
class KRSeries;

// The base of every interaction of the chart (zoom and pan, trackball,
// tooltip, data-point selection). The chart holds its behaviours and drives
// them: it forwards every touch, tells them of orientation changes and lets
// them draw into its adornment layer, all in registration order. A behaviour
// refers to its chart weakly; the chart sets and clears it.
//
// Changes are reported through the did-change hook only (the inherited
// will-change hook does nothing); the observer, when it implements
// KRKeyObserver, receives the key.
//
// Behaviours are owned through shared pointers (the chart's list, the
// application); the gesture recognisers they install call back only while the
// behaviour lives, and keep it alive for the length of one call.
class KRChartBehavior : public KRChartKeyNotification,
                        public std::enable_shared_from_this<KRChartBehavior> {
 public:
  KRChartBehavior() = default;
  ~KRChartBehavior() override = default;

  std::string className() const override { return "KRChartBehavior"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  std::shared_ptr<KRChartHost> chart() const { return chart_.lock(); }
  // Stores the chart weakly. Subclasses attach their recognisers to the new
  // chart view (or detach them from the old one for null) first, then call this.
  virtual void setChart(const std::shared_ptr<KRChartHost>& chart);

  // Plain store; reports nothing.
  const std::shared_ptr<plat::ui::TapGestureRecognizer>& tapGestureRecognizer() const {
    return tapGestureRecognizer_;
  }
  void setTapGestureRecognizer(std::shared_ptr<plat::ui::TapGestureRecognizer> recognizer) {
    tapGestureRecognizer_ = std::move(recognizer);
  }

  // The chart's adornment layer; null without a chart.
  std::shared_ptr<KRAdornmentLayer> adornmentLayer() const;
  // Asks the chart's adornment layer to draw again; nothing without a chart.
  void redisplayAdornments() const;

  // Called by the adornment layer with the context made current. Draws nothing here.
  virtual void drawInContext(plat::cg::Context& context);

  // Forwarded by the chart view before its own handling. Nothing here.
  virtual void touchesBegan(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                            plat::ui::Event* event);
  virtual void touchesMoved(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                            plat::ui::Event* event);
  virtual void touchesEnded(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                            plat::ui::Event* event);
  virtual void touchesCancelled(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                                plat::ui::Event* event);

  // The device orientation changed. Nothing here.
  virtual void didOrientationChanged();

  // ---- What the chart asks of a behaviour; each kind answers its own ----
  // The chart keeps at most one selection and one tooltip behaviour.
  virtual bool isSelectionBehavior() const { return false; }
  virtual bool isTooltipBehavior() const { return false; }
  // A tap that the chart or a sibling behaviour hands over. Nothing here.
  virtual void tapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer);
  // The layout pass after the data points changed. Nothing here; an active
  // trackball shows itself again at its last location.
  virtual void didUpdateDataPoints();
  // A series reports a selection change it has drawn. Nothing here; the
  // selection behaviour raises its did-select event.
  virtual void didRaiseSeriesSelectedDatapointIndexAndPreviousIndex(KRSeries& series,
                                                                    std::int64_t index,
                                                                    std::int64_t previous);

 protected:
  // What every setChart of a kind does first: with a chart, adds each
  // recogniser to the chart view unless the view holds it; with none, takes
  // each off the current chart's view when that view holds it.
  void moveRecognizersToChart(
      const std::shared_ptr<KRChartHost>& chart,
      std::initializer_list<std::shared_ptr<plat::ui::GestureRecognizer>> recognizers);

 private:
  std::weak_ptr<KRChartHost> chart_;
  std::shared_ptr<plat::ui::TapGestureRecognizer> tapGestureRecognizer_;
};

}  // namespace kr
