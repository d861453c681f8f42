#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/chart/ChartColorModel.h"
#include "model/chart/ChartDataMarker.h"
#include "model/chart/ChartPlatformService.h"
#include "model/series/ItemsSourceBinding.h"

namespace Kestrune::KrChart::XForms {

enum class ChartLegendIcon {
  None = 0,
  SeriesType = 1,
  Rectangle = 2,
  HorizontalLine = 3,
  Circle = 4,
  Diamond = 5,
  Pentagon = 6,
  Triangle = 7,
  InvertedTriangle = 8,
  Cross = 9,
  Plus = 10,
  VerticalLine = 11,
  Hexagon = 12
};

using ChartDataMarkerPtr = std::shared_ptr<ChartDataMarker>;
// Any sequence of items; the typed getter refuses a stored value that is not enumerable.
using ItemsSourcePtr = std::shared_ptr<xf::RefObject>;

// The root of every series model: the settings every kind shares, the items source with its x
// path, and the data events through which the renderer follows the items.
class ChartSeries : public ModelObject {
 public:
  ChartSeries();
  ~ChartSeries() override;

  KR_PROPERTY(double, StrokeWidth);
  KR_PROPERTY(bool, ObserveItemChanges);
  KR_PROPERTY(ChartDataMarkerPtr, DataMarker);
  KR_PROPERTY(bool, IsVisible);
  KR_PROPERTY(ItemsSourcePtr, ItemsSource);
  KR_PROPERTY(std::string, XValuePath);
  KR_PROPERTY(xf::Color, Color);
  KR_PROPERTY(std::string, Label);
  KR_PROPERTY(ChartLegendIcon, LegendIcon);
  KR_PROPERTY(bool, VisibleOnLegend);
  KR_PROPERTY(ChartColorModelPtr, ColorModel);
  KR_PROPERTY(bool, EnableDataPointSelection);
  KR_PROPERTY(int, SelectedDataPointIndex);
  KR_PROPERTY(xf::Color, SelectedDataPointColor);
  KR_PROPERTY(double, Opacity);
  KR_PROPERTY(bool, EnableTooltip);
  KR_PROPERTY(bool, EnableAnimation);
  KR_PROPERTY(double, AnimationDuration);
  KR_PROPERTY(DataTemplatePtr, TooltipTemplate);

  DataPointsChangedEvent DataPointsChanged;
  DataPointChangedEvent DataPointChanged;

  // The points of the items source: the source itself when it is a list of data points, null
  // without a source. Throws ValueConversionException for a value that cannot be used; the
  // points handed out before stay valid.
  virtual std::shared_ptr<ChartDataPointList> GenerateDataPoints();
  // The handler of the source's collection changes and of the items' property changes.
  virtual void UpdatePointsOnCollectionChange(xf::RefObject& sender,
                                              const xf::NotifyCollectionChangedEventArgs& change);
  virtual void UpdatePointOnItemChange(xf::RefObject& sender,
                                       const xf::PropertyChangedEventArgs& change);
  // The index of the data point at a location of the chart; -1 before the series is attached.
  int FindDataPointIndex(float x, float y);
  int IndexOfItem(const xf::Object& item) const { return binding_->IndexOfItem(item); }

  void Dispose() override;

 protected:
  void OnBindingContextChanged() override;
  // The subscription step every collection change starts with.
  void OnItemsCollectionChanged(xf::RefObject& sender,
                                const xf::NotifyCollectionChangedEventArgs& change);
  // How the family reads its items; none for the base, which has no points of its own.
  virtual std::optional<PointShape> Shape() const { return std::nullopt; }
  // Generation, collection and item updates for a family that has a shape.
  std::shared_ptr<ChartDataPointList> GenerateFromShape();
  void UpdatePointsFromShape(const xf::NotifyCollectionChangedEventArgs& change);
  void UpdatePointFromShape(xf::RefObject& item, const std::string& propertyName);
  // An items source that reaches back into the tree holding this series (it is held there, or
  // lists this series or one of its holders among its items) is held weakly.
  bool HoldsWeakly(const xf::BindableProperty& property, const xf::RefObject& value) const override;

 private:
  static void OnDataMarkerChanged(xf::BindableObject&, const xf::BindableProperty&,
                                  const xf::Object&, const xf::Object&);
  static void OnObserveItemChangesChanged(xf::BindableObject&, const xf::BindableProperty&,
                                          const xf::Object&, const xf::Object&);
  static void OnItemsSourceChanged(xf::BindableObject&, const xf::BindableProperty&,
                                   const xf::Object&, const xf::Object&);

  std::shared_ptr<ItemsSourceBinding> binding_;
};

// The point shapes of the families.
namespace PointShapes {
PointShape Xy(std::string x, std::string y);
PointShape Bubble(std::string x, std::string y, std::string size);
PointShape Range(std::string x, std::string high, std::string low);
PointShape Financial(std::string x, std::string high, std::string low, std::string open,
                     std::string close);
PointShape Accumulation(std::string x, std::string y);
}  // namespace PointShapes

}  // namespace Kestrune::KrChart::XForms
