/*
 * Declares the indicator models as one base class with the shared settings, plus subclasses that
 * mostly add properties of their own. The base owns the binding to the items source, and its
 * virtual Shape decides which item members become a data point. Points are produced on request
 * through GenerateDataPoints, and later changes are announced through two public events. No
 * indicator values are computed here; the classes carry the settings and the source data.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/chart/RangeAxisBase.h"
#include "model/series/ChartSeries.h"

namespace Kestrune::KrChart::XForms {

// The root of the indicator models: the settings every indicator shares and its own items
// source of financial data. An indicator always follows its items' changes.
class TechnicalIndicator : public ModelObject {
 public:
  TechnicalIndicator();
  ~TechnicalIndicator() override;

  KR_PROPERTY(ChartAxisPtr, XAxis);
  // Stored as any axis (a binding may put one there); reading a non-range axis back fails.
  KR_PROPERTY(RangeAxisBasePtr, YAxis);
  KR_PROPERTY(bool, EnableAnimation);
  KR_PROPERTY(double, AnimationDuration);
  KR_PROPERTY(ItemsSourcePtr, ItemsSource);
  KR_PROPERTY(bool, IsVisible);
  // This path and the four price paths below name members of an item, not values; Shape collects
  // them.
  KR_PROPERTY(std::string, XValuePath);
  KR_PROPERTY(std::string, High);
  KR_PROPERTY(std::string, Low);
  KR_PROPERTY(std::string, Open);
  KR_PROPERTY(std::string, Close);
  KR_PROPERTY(std::string, SeriesName);
  KR_PROPERTY(double, StrokeWidth);

  // Both events are raised by the binding on behalf of the indicator, which passes itself along as
  // the origin.
  DataPointsChangedEvent DataPointsChanged;
  DataPointChangedEvent DataPointChanged;

  // Reads the current source with the current Shape; it raises neither event itself.
  virtual std::shared_ptr<ChartDataPointList> GenerateDataPoints();
  // An override should keep the call to OnItemsCollectionChanged, which keeps the tracked items in
  // step with the collection.
  virtual void UpdatePointsOnCollectionChange(xf::RefObject& sender,
                                              const xf::NotifyCollectionChangedEventArgs& change);
  virtual void UpdatePointOnItemChange(xf::RefObject& sender,
                                       const xf::PropertyChangedEventArgs& change);
  int IndexOfItem(const xf::Object& item) const { return binding_->IndexOfItem(item); }

  void Dispose() override;

 protected:
  void OnBindingContextChanged() override;
  void OnItemsCollectionChanged(const xf::NotifyCollectionChangedEventArgs& change);
  // Override this when a point needs other item members; generation and both kinds of change
  // report then use the new shape without further work.
  virtual PointShape Shape() const;

 private:
  // Static because the bindable property takes a plain callback; the indicator arrives as the
  // first argument.
  static void OnItemsSourceChanged(xf::BindableObject&, const xf::BindableProperty&,
                                   const xf::Object&, const xf::Object&);
  // Created in the constructor and not replaced afterwards, so the methods use it without a null
  // test.
  std::shared_ptr<ItemsSourceBinding> binding_;
};

// Both is the zero value and also the default of the MacdType property.
enum class MacdType { Both = 0, Line = 1, Histogram = 2 };

// Accumulation/distribution: also reads a volume per item.
class ADIndicator : public TechnicalIndicator {
 public:
  KR_PROPERTY(xf::Color, SignalLineColor);
  KR_PROPERTY(std::string, Volume);

 protected:
  // Adds the volume path to the base paths and supplies its own point factory.
  PointShape Shape() const override;
};

class ATRIndicator : public TechnicalIndicator {
 public:
  KR_PROPERTY(xf::Color, SignalLineColor);
  KR_PROPERTY(int, Period);
};

class BBIndicator : public TechnicalIndicator {
 public:
  KR_PROPERTY(xf::Color, SignalLineColor);
  KR_PROPERTY(int, Period);
  KR_PROPERTY(xf::Color, UpperLineColor);
  KR_PROPERTY(xf::Color, LowerLineColor);
  KR_PROPERTY(int, StandardDeviations);
};

class EMAIndicator : public TechnicalIndicator {
 public:
  KR_PROPERTY(xf::Color, SignalLineColor);
  KR_PROPERTY(int, Period);
};

class MACDIndicator : public TechnicalIndicator {
 public:
  KR_PROPERTY(int, LongPeriod);
  KR_PROPERTY(int, ShortPeriod);
  KR_PROPERTY(int, Trigger);
  // The enum needs its namespace here because the accessor of the same name hides it inside the
  // class.
  KR_PROPERTY(XForms::MacdType, MacdType);
  KR_PROPERTY(xf::Color, SignalLineColor);
  KR_PROPERTY(xf::Color, HistogramColor);
  KR_PROPERTY(xf::Color, LowerLineColor);
};

class MomentumIndicator : public TechnicalIndicator {
 public:
  KR_PROPERTY(xf::Color, SignalLineColor);
  KR_PROPERTY(int, Period);
  KR_PROPERTY(xf::Color, UpperLineColor);
};

class RSIIndicator : public TechnicalIndicator {
 public:
  KR_PROPERTY(xf::Color, SignalLineColor);
  KR_PROPERTY(int, Period);
  KR_PROPERTY(xf::Color, UpperLineColor);
  KR_PROPERTY(xf::Color, LowerLineColor);
};

class SMAIndicator : public TechnicalIndicator {
 public:
  KR_PROPERTY(xf::Color, SignalLineColor);
  KR_PROPERTY(int, Period);
};

class StochasticIndicator : public TechnicalIndicator {
 public:
  KR_PROPERTY(xf::Color, SignalLineColor);
  KR_PROPERTY(int, Period);
  KR_PROPERTY(xf::Color, UpperLineColor);
  KR_PROPERTY(xf::Color, LowerLineColor);
  KR_PROPERTY(xf::Color, PeriodLineColor);
  KR_PROPERTY(int, KPeriod);
  KR_PROPERTY(int, DPeriod);
};

class TMAIndicator : public TechnicalIndicator {
 public:
  KR_PROPERTY(xf::Color, SignalLineColor);
  KR_PROPERTY(int, Period);
};

}  // namespace Kestrune::KrChart::XForms
