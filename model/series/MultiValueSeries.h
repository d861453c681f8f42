/*
 * Declares the series whose points are built from more than one number. The range types share the
 * Shape of RangeSeries and the financial types that of FinancialSeriesBase, so a change to either
 * override reaches its whole branch. The types derived from them add settings but read the same
 * paths.
 */
#pragma once

#include <string>

#include "model/series/CartesianSeries.h"

namespace Kestrune::KrChart::XForms {

// A y value and a size per point.
class BubbleSeries : public XyDataSeries {
 public:
  // A path into the item, while the two radius properties are plain numbers.
  KR_PROPERTY(std::string, Size);
  KR_PROPERTY(double, MinimumRadius);
  KR_PROPERTY(double, MaximumRadius);
  KR_PROPERTY(xf::Color, StrokeColor);

 protected:
  std::optional<PointShape> Shape() const override;
};

// A high and a low value per point.
class RangeSeries : public CartesianSeries {
 public:
  KR_PROPERTY(std::string, High);
  KR_PROPERTY(std::string, Low);

 protected:
  std::optional<PointShape> Shape() const override;
};

class RangeAreaSeries : public RangeSeries {
 public:
  RangeAreaSeries();
  KR_PROPERTY(xf::Color, StrokeColor);
};

class RangeColumnSeries : public RangeSeries {
 public:
  KR_PROPERTY(xf::Color, StrokeColor);
  KR_PROPERTY(double, Spacing);
  KR_PROPERTY(double, Width);
};

// Open, high, low and close per point.
class FinancialSeriesBase : public CartesianSeries {
 public:
  KR_PROPERTY(std::string, High);
  KR_PROPERTY(std::string, Low);
  KR_PROPERTY(std::string, Open);
  KR_PROPERTY(std::string, Close);
  KR_PROPERTY(xf::Color, BullFillColor);
  KR_PROPERTY(xf::Color, BearFillColor);
  KR_PROPERTY(std::string, Name);

 protected:
  std::optional<PointShape> Shape() const override;
};

// CandleSeries derives from this type, so a change to Spacing or Width here affects it too.
class OHLCSeries : public FinancialSeriesBase {
 public:
  KR_PROPERTY(double, Spacing);
  KR_PROPERTY(double, Width);
};

class CandleSeries : public OHLCSeries {
 public:
  KR_PROPERTY(xf::Color, StrokeColor);
};

}  // namespace Kestrune::KrChart::XForms
