#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace kr {

class KRAxis;
class KRChartSegment;
class KRSeries;

// The records the behaviours hand to the chart's delegate before and after
// zooming, panning, selection zooming, resetting the zoom and selecting a data
// point. A behaviour makes each record once and reuses it for every event of
// its kind, so a receiver must copy what it keeps. Everything but `cancel` is
// written by the behaviour; object fields are weak and read as null once the
// object is gone. Zoom factors and positions are fractions of the axis' whole
// range (0 to 1), as the axis keeps them.
//
// A "will" record is its "did" record plus `cancel` (false when made): the
// delegate sets it to veto the change announced.

// The state of the gesture behind a zoom, pan or selection-zoom record.
enum class KRChartEventState : std::int64_t {
  // Will-record while the recogniser reports that the gesture began.
  Began = 0,
  // Will-record at any later step.
  Changing = 1,
  // Did-record while the gesture is under way.
  Changed = 2,
  // Did-record when the gesture ended.
  Ended = 3,
};

class KRChartZoomInfo : public plat::ns::Object {
 public:
  std::string className() const override { return "KRChartZoomInfo"; }

  KRChartEventState state() const { return state_; }
  void setState(KRChartEventState state) { state_ = state; }
  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }
  void setAxis(const std::shared_ptr<KRAxis>& axis) { axis_ = axis; }
  float previousZoomFactor() const { return previousZoomFactor_; }
  void setPreviousZoomFactor(float value) { previousZoomFactor_ = value; }
  float previousZoomPosition() const { return previousZoomPosition_; }
  void setPreviousZoomPosition(float value) { previousZoomPosition_ = value; }
  float currentZoomFactor() const { return currentZoomFactor_; }
  void setCurrentZoomFactor(float value) { currentZoomFactor_ = value; }
  float currentZoomPosition() const { return currentZoomPosition_; }
  void setCurrentZoomPosition(float value) { currentZoomPosition_ = value; }

 private:
  KRChartEventState state_ = KRChartEventState::Began;
  std::weak_ptr<KRAxis> axis_;
  float previousZoomFactor_ = 0;
  float previousZoomPosition_ = 0;
  float currentZoomFactor_ = 0;
  float currentZoomPosition_ = 0;
};

class KRChartZoomingInfo : public KRChartZoomInfo {
 public:
  std::string className() const override { return "KRChartZoomingInfo"; }
  bool isCancel() const { return cancel_; }
  void setCancel(bool cancel) { cancel_ = cancel; }

 private:
  bool cancel_ = false;
};

class KRChartResetZoomInfo : public plat::ns::Object {
 public:
  std::string className() const override { return "KRChartResetZoomInfo"; }

  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }
  void setAxis(const std::shared_ptr<KRAxis>& axis) { axis_ = axis; }
  float previousZoomFactor() const { return previousZoomFactor_; }
  void setPreviousZoomFactor(float value) { previousZoomFactor_ = value; }
  float previousZoomPosition() const { return previousZoomPosition_; }
  void setPreviousZoomPosition(float value) { previousZoomPosition_ = value; }

 private:
  std::weak_ptr<KRAxis> axis_;
  float previousZoomFactor_ = 0;
  float previousZoomPosition_ = 0;
};

class KRChartPanInfo : public plat::ns::Object {
 public:
  std::string className() const override { return "KRChartPanInfo"; }

  KRChartEventState state() const { return state_; }
  void setState(KRChartEventState state) { state_ = state; }
  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }
  void setAxis(const std::shared_ptr<KRAxis>& axis) { axis_ = axis; }
  float currentZoomPosition() const { return currentZoomPosition_; }
  void setCurrentZoomPosition(float value) { currentZoomPosition_ = value; }
  float previousZoomPosition() const { return previousZoomPosition_; }
  void setPreviousZoomPosition(float value) { previousZoomPosition_ = value; }

 private:
  KRChartEventState state_ = KRChartEventState::Began;
  std::weak_ptr<KRAxis> axis_;
  float currentZoomPosition_ = 0;
  float previousZoomPosition_ = 0;
};

class KRChartPanningInfo : public KRChartPanInfo {
 public:
  std::string className() const override { return "KRChartPanningInfo"; }
  bool isCancel() const { return cancel_; }
  void setCancel(bool cancel) { cancel_ = cancel; }

 private:
  bool cancel_ = false;
};

class KRChartSelectionZoomInfo : public plat::ns::Object {
 public:
  std::string className() const override { return "KRChartSelectionZoomInfo"; }

  KRChartEventState state() const { return state_; }
  void setState(KRChartEventState state) { state_ = state; }
  // In chart view points.
  const plat::cg::Rect& zoomRect() const { return zoomRect_; }
  void setZoomRect(const plat::cg::Rect& rect) { zoomRect_ = rect; }

 private:
  KRChartEventState state_ = KRChartEventState::Began;
  plat::cg::Rect zoomRect_{};
};

class KRChartSelectionZoomingInfo : public KRChartSelectionZoomInfo {
 public:
  std::string className() const override { return "KRChartSelectionZoomingInfo"; }
  bool isCancel() const { return cancel_; }
  void setCancel(bool cancel) { cancel_ = cancel; }

 private:
  bool cancel_ = false;
};

class KRChartSelectionInfo : public plat::ns::Object {
 public:
  std::string className() const override { return "KRChartSelectionInfo"; }

  int previousSelectedIndex() const { return previousSelectedIndex_; }
  void setPreviousSelectedIndex(int index) { previousSelectedIndex_ = index; }
  // -1: the point was deselected.
  int selectedDataPointIndex() const { return selectedDataPointIndex_; }
  void setSelectedDataPointIndex(int index) { selectedDataPointIndex_ = index; }
  std::shared_ptr<KRChartSegment> selectedSegment() const { return selectedSegment_.lock(); }
  void setSelectedSegment(const std::shared_ptr<KRChartSegment>& segment) {
    selectedSegment_ = segment;
  }
  std::shared_ptr<KRSeries> selectedSeries() const { return selectedSeries_.lock(); }
  void setSelectedSeries(const std::shared_ptr<KRSeries>& series) { selectedSeries_ = series; }

 private:
  int previousSelectedIndex_ = 0;
  int selectedDataPointIndex_ = 0;
  std::weak_ptr<KRChartSegment> selectedSegment_;
  std::weak_ptr<KRSeries> selectedSeries_;
};

class KRChartSelectionChangingInfo : public KRChartSelectionInfo {
 public:
  std::string className() const override { return "KRChartSelectionChangingInfo"; }
  bool isCancel() const { return cancel_; }
  void setCancel(bool cancel) { cancel_ = cancel; }

 private:
  bool cancel_ = false;
};

}  // namespace kr
