#pragma once

#include <memory>

#include "model/chart/ChartBehaviorHost.h"
#include "model/chart/ChartPlatformService.h"
#include "model/chart/ModelObject.h"

namespace Kestrune::KrChart::XForms {

class KrChart;
class ChartAxis;

// The payloads of the chart's interaction events. The renderer fills them by property name
// and reads Cancel back after the handlers ran.
class ChartSelectionEventArgs : public xf::RefObject {
 public:
  int SelectedDataPointIndex() const { return selectedDataPointIndex_; }
  int PreviousSelectedIndex() const { return previousSelectedIndex_; }
  const xf::Object& SelectedSeries() const { return selectedSeries_; }
  bool Cancel = false;

 private:
  friend struct SelectionArgsAccess;
  int selectedDataPointIndex_ = 0;
  int previousSelectedIndex_ = -1;
  xf::Object selectedSeries_;
};

class ChartSelectionChangingEventArgs : public ChartSelectionEventArgs {};

class ChartZoomEventArgs : public xf::RefObject {
 public:
  xf::Object Axis;
  float CurrentZoomFactor = 0;
  float CurrentZoomPosition = 0;
};

class ChartZoomStartEventArgs : public ChartZoomEventArgs {
 public:
  bool Cancel = false;
};

class ChartZoomDeltaEventArgs : public ChartZoomEventArgs {
 public:
  bool Cancel = false;
  float PreviousZoomFactor = 0;
  float PreviousZoomPosition = 0;
};

class ChartPanEventArgs : public xf::RefObject {
 public:
  xf::Object Axis;
  bool Cancel = false;
  float ZoomPosition = 0;
};

class ChartResetZoomEventArgs : public xf::RefObject {
 public:
  xf::Object Axis;
  float PreviousZoomFactor = 0;
  float PreviousZoomPosition = 0;
};

class ChartSelectionZoomEventArgs : public xf::RefObject {
 public:
  ChartDoubleQuad ZoomRect;
};

class ChartSelectionZoomDeltaEventArgs : public ChartSelectionZoomEventArgs {
 public:
  bool Cancel = false;
};

// The model of one interaction behaviour. The renderer forwards native touches and selection
// callbacks to the hooks by name; each hook's base implementation asks the platform to run the
// native default, so an override that does not call it suppresses the default.
class ChartBehavior : public ModelObject {
 public:
  // The chart whose ChartBehaviors holds this behaviour (held weakly).
  std::shared_ptr<KrChart> Chart() const;
  // Setting another chart takes the behaviour out of the current chart's collection; it does
  // not add it to the new chart's.
  void SetChart(const std::shared_ptr<ChartBehaviorHost>& chart);
  // Forgets the chart without touching its collection.
  void ClearChart() { chart_.reset(); }

  void Dispose() override { ReleaseNativePeer(); }

 protected:
  virtual void OnTouchBegan(float x, float y);
  virtual void OnTouchMoved(float x, float y);
  virtual void OnTouchEnded(float x, float y);
  virtual void OnDoubleTap(float x, float y);
  virtual void OnSelectionChanging(const std::shared_ptr<ChartSelectionEventArgs>& args);
  virtual void OnSelectionChanged(const std::shared_ptr<ChartSelectionEventArgs>& args);

 private:
  friend struct BehaviorMembers;
  std::weak_ptr<ChartBehaviorHost> chart_;
};

class ChartSelectionBehavior : public ChartBehavior {};

}  // namespace Kestrune::KrChart::XForms
