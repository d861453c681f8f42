#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/chart/ChartPlatformService.h"
#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeNavigatorStyle.h"
#include "platform/forms/DateTime.h"
#include "platform/forms/Element.h"

namespace Kestrune::KrChart::XForms {

using OptionalDateTime = std::optional<xf::DateTime>;

class KrChart;

enum class RangeNavigatorIntervals {
  Year = 1,
  Quarter = 2,
  Month = 4,
  Week = 8,
  Day = 16,
  Hour = 32
};
constexpr RangeNavigatorIntervals operator|(RangeNavigatorIntervals a, RangeNavigatorIntervals b) {
  return static_cast<RangeNavigatorIntervals>(static_cast<int>(a) | static_cast<int>(b));
}

class RangeNavigatorRangeEventArgs : public xf::RefObject {
 public:
  xf::DateTime Start;
  xf::DateTime End;
};

using OptionalIntervals = std::optional<RangeNavigatorIntervals>;
using RangeNavigatorTooltipStylePtr = std::shared_ptr<RangeNavigatorTooltipStyle>;
using RangeNavigatorScaleStylePtr = std::shared_ptr<RangeNavigatorScaleStyle>;
using RangeNavigatorThumbStylePtr = std::shared_ptr<RangeNavigatorThumbStyle>;
using ObjectSourcePtr = std::shared_ptr<xf::RefObject>;
using ItemCollection = xf::ObservableCollection<xf::Object>;

// The date-range picker of the model. It records nothing: the renderer copies what the
// application set (IsSet, also when set to the default value). It builds a small line chart
// of the items as content when the application gives none, takes Minimum and Maximum from the
// items' dates, and after each range change keeps the items whose date lies in the range.
class KrRangeNavigator : public xf::View {
 public:
  KrRangeNavigator();
  ~KrRangeNavigator() override;

  KR_PROPERTY(xf::Color, OverlayColor);
  KR_PROPERTY(OptionalString, XValuePath);
  KR_PROPERTY(OptionalString, YValuePath);
  KR_PROPERTY(ObjectSourcePtr, ItemsSource);
  KR_PROPERTY(xf::DateTime, Minimum);
  KR_PROPERTY(xf::DateTime, Maximum);
  KR_PROPERTY(OptionalDateTime, ViewRangeStart);
  KR_PROPERTY(OptionalDateTime, ViewRangeEnd);
  KR_PROPERTY(RangeNavigatorTooltipStylePtr, LeftTooltipStyle);
  KR_PROPERTY(RangeNavigatorTooltipStylePtr, RightTooltipStyle);
  KR_PROPERTY(RangeNavigatorScaleStylePtr, MajorScaleStyle);
  KR_PROPERTY(RangeNavigatorScaleStylePtr, MinorScaleStyle);
  KR_PROPERTY(RangeNavigatorThumbStylePtr, LeftThumbStyle);
  KR_PROPERTY(RangeNavigatorThumbStylePtr, RightThumbStyle);
  KR_PROPERTY(OptionalIntervals, Intervals);
  KR_PROPERTY(bool, EnableTooltip);
  KR_PROPERTY(OptionalString, TooltipFormat);
  // Holds any object; the typed getter accepts only views.
  static const xf::BindableProperty ContentProperty;
  std::shared_ptr<xf::View> Content() const;
  void SetContent(std::shared_ptr<xf::View> value);
  KR_PROPERTY(bool, EnableDeferredUpdate);

  ModelEvent<RangeNavigatorRangeEventArgs> RangeChanged;
  // The renderer's: refreshes ItemsInRange, then runs the application's handlers.
  void RaiseRangeChanged(const std::shared_ptr<RangeNavigatorRangeEventArgs>& args);

  const xf::Object& NativePeer() const { return nativePeer_; }
  void SetNativePeer(const xf::Object& peer);

  // The items of the last reported range; null before the first range change.
  const std::shared_ptr<ItemCollection>& ItemsInRange() const { return itemsInRange_; }
  // The dates read from the items, in item order; an item without a date keeps an empty slot.
  const std::vector<OptionalDateTime>& XValues() const { return xValues_; }
  const std::shared_ptr<KrChart>& DefaultContent() const { return defaultContent_; }

  const xf::Object& Tag() const { return tag_; }
  void SetTag(xf::Object value) { tag_ = std::move(value); }

 private:
  static void OnSourceOrPathChanged(xf::BindableObject&, const xf::BindableProperty&,
                                    const xf::Object&, const xf::Object&);
  void OnItemsChanged(xf::RefObject& sender, const xf::NotifyCollectionChangedEventArgs& e);
  void CollectItemsInRange(xf::RefObject& sender, RangeNavigatorRangeEventArgs& args);
  void CreateDefaultContent();
  void ReadItemsSource();
  void WatchSource(const ObjectSourcePtr& source);

  std::shared_ptr<KrChart> defaultContent_;
  xf::Object tag_;
  xf::Object nativePeer_;
  std::shared_ptr<ItemCollection> itemsInRange_;
  std::vector<OptionalDateTime> xValues_;
  std::weak_ptr<xf::RefObject> watched_;
  xf::INotifyCollectionChanged* watchedNotifier_ = nullptr;
};

}  // namespace Kestrune::KrChart::XForms
