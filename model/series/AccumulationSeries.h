/*
 * Declares two families of series on top of ChartSeries. The circular and triangular branches
 * share the value path, stroke and explode properties of AccumulationSeries, while the polar and
 * radar classes hang off a base of their own. Each family overrides Shape() once, in its base, and
 * the classes further down add at most properties and a constructor that picks a palette.
 */
#pragma once

#include <string>

#include "model/series/ChartSeries.h"

namespace Kestrune::KrChart::XForms {

enum class CircularDataMarkerPosition { Inside = 0, Outside = 1, OutsideExtended = 2 };
enum class ConnectorLineType { Line = 0, Bezier = 1 };
enum class PyramidMode { Linear = 0, Surface = 1 };
enum class PolarChartDrawType { Line = 0, Area = 1 };

// Each point's share of a whole. Every item gives a point, also one with absent values.
class AccumulationSeries : public ChartSeries {
 public:
  KR_PROPERTY(std::string, YValuePath);
  KR_PROPERTY(xf::Color, StrokeColor);
  KR_PROPERTY(int, ExplodeIndex);
  KR_PROPERTY(bool, ExplodeAll);
  KR_PROPERTY(bool, ExplodeOnTouch);

 protected:
  // ChartSeries calls this whenever it makes or updates points; an empty result would mean no
  // points at all.
  std::optional<PointShape> Shape() const override;
};

class CircularSeries : public AccumulationSeries {
 public:
  KR_PROPERTY(CircularDataMarkerPosition, DataMarkerPosition);
  KR_PROPERTY(double, ExplodeRadius);
  KR_PROPERTY(double, CircularCoefficient);
  // The XForms:: is needed: a member may not take the name of a type that the same class has
  // already used unqualified.
  KR_PROPERTY(XForms::ConnectorLineType, ConnectorLineType);
  KR_PROPERTY(double, StartAngle);
  KR_PROPERTY(double, EndAngle);
  KR_PROPERTY(bool, EnableSmartLabels);
};

// Each point gets a colour of its own.
class PieSeries : public CircularSeries {
 public:
  PieSeries();
};

// Derives from PieSeries, not CircularSeries, so that the pie's constructor gives it the same
// palette.
class DoughnutSeries : public PieSeries {
 public:
  KR_PROPERTY(double, DoughnutCoefficient);
};

class TriangularSeries : public AccumulationSeries {
 public:
  KR_PROPERTY(double, GapRatio);
  KR_PROPERTY(double, ExplodeOffset);
};

class FunnelSeries : public TriangularSeries {
 public:
  FunnelSeries();
  KR_PROPERTY(double, MinimumWidth);
};

class PyramidSeries : public TriangularSeries {
 public:
  PyramidSeries();
  KR_PROPERTY(XForms::PyramidMode, PyramidMode);
};

// Points around a centre; items with an absent value give no point.
class PolarRadarSeriesBase : public ChartSeries {
 public:
  KR_PROPERTY(bool, IsClosed);
  KR_PROPERTY(xf::Color, StrokeColor);
  KR_PROPERTY(PolarChartDrawType, DrawType);
  // Separate from the property of the same name in AccumulationSeries, since the two bases are
  // unrelated; code that handles both families has to use each one's own.
  KR_PROPERTY(std::string, YValuePath);

 protected:
  std::optional<PointShape> Shape() const override;
};

// Differs from RadarSeries by type alone; both take their shape and properties from the base.
class PolarSeries : public PolarRadarSeriesBase {};
class RadarSeries : public PolarRadarSeriesBase {};

}  // namespace Kestrune::KrChart::XForms
