#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/series/KRCartesianSeries.h"

namespace kr {

class KRChartDataPoint;

// What the range series (high, low) and the financial series (high, low,
// open, close) share: instead of one y value, each point carries several
// values, each kept in a value list parallel to dataPoints() and xValues().
//
// Values. Entry i of a value list is the double reading of that value of point
// i, or NaN where it is missing (nil, the null object, NaN, infinite or beyond
// the float range: plat::ns::isMissingNumber). The value objects themselves
// stay available through the points. A point with any missing value is drawn
// by no segment, gets no marker, no label and no tooltip text; its valid values
// still count in the y range.
//
// Ranges start from the seeds FLT_MAX (minima) and FLT_MIN (maxima): a series
// without any valid value keeps the unset range, and one with only negative
// values reaches up to FLT_MIN. Side-by-side kinds get the cartesian slot
// padding on the x range.
class KRMultiValueSeries : public KRCartesianSeries {
 public:
  ~KRMultiValueSeries() override;

  // ---- Loading ----

  // The base's lists, then one value list per kind.
  void generatePoints() override;
  void generateDatePoints() override;

  // ---- Ranges ----

  // x: 0 .. count - 1 for an indexed series (-1 .. 0 without points), else
  // the finite x readings; y: every valid entry of every value list at single
  // precision; both from the FLT_MAX / FLT_MIN seeds.
  void updateRange() override;

  // ---- Values ----

  // The base's lists and one list per value kind, all one per point.
  bool valueListsMatchPoints() const;
  // Whether every value of point i is present (false out of range).
  bool isPointCompleteAtIndex(std::int64_t index) const;
  // Sum of the positive entries of a value list at single precision.
  float sumOfValues(std::size_t kind) const;

  // ---- Labels ----

  // The label pass of the family: for every complete point inside the
  // visible x range, one label per value kind (labelKinds()) whose value lies
  // in the visible y range, each with its connector, its marker at the
  // value's mark and its box placed by the kind's rules. Incomplete points get
  // no marker and no label.
  void drawMarkerAndLabelInContext(plat::cg::Context& context) override;
  // The box as given: the families place it themselves.
  KRLabelPlacement labelPlacementAt(double x, double y, std::int64_t index,
                                    plat::cg::Size size) override;
  // The label of one value of point `index` (labelType: the value kind) with its mark at (x, y):
  // draws the connector to the label's anchor and the point's marker, and answers the label's
  // box (zero when the data marker shows no label or there is neither text nor a view).
  virtual plat::cg::Rect drawLineAndMarkerLabelTypeInContextWithXYAndSizeSegmentIndex(
      const std::string& text, int labelType, plat::cg::Context& context, double x, double y,
      plat::cg::Size size, std::int64_t index);
  // A text label in its box: background, rotation by the label style's angle, text. Nothing for
  // an empty text, an empty box or a data marker that shows no labels.
  virtual void drawDataMarkerLabelInContextWithRectAtIndex(const std::string& text,
                                                           plat::cg::Context& context,
                                                           const plat::cg::Rect& rect,
                                                           std::int64_t index);
  // The top-left corner of a label's box at its anchor, by the family's placement table for the
  // label style's position (before an automatic label is kept inside the layer).
  virtual plat::cg::Point setDataMarkerLabelPositionWithXYIndexLabelTypeLabelSize(
      double x, double y, std::int64_t index, int labelType, plat::cg::Size size);

 protected:
  // The value kinds in the order the range reads them.
  virtual std::size_t valueKindCount() const = 0;
  virtual const plat::ns::Value& valueOfPoint(const KRChartDataPoint& point,
                                              std::size_t kind) const = 0;

  // A point inserted or removed: its entry in every value list too.
  void insertPointEntries(std::size_t at, const KRChartDataPoint& point) override;
  void erasePointEntries(std::size_t first, std::size_t count) override;

  const std::vector<double>& valuesOfKind(std::size_t kind) const;
  // Entry i of a value list; NaN out of range.
  double valueAt(std::size_t kind, std::int64_t index) const;
  // The x position of point i in data units; NaN out of range.
  double xAt(std::int64_t index) const { return xPositionAtIndex(index); }

  // ---- Label hooks of the families ----

  // The value kinds that get a label, in drawing order.
  virtual std::vector<std::size_t> labelKinds() const = 0;
  // The layer point of the mark of a point's value (NaN when not drawn).
  virtual void labelMarkAtIndex(std::int64_t index, std::size_t kind, double& x,
                                double& y) const = 0;
  // The far end of the connector from the mark (angle in radians).
  virtual plat::cg::Point labelConnectorEnd(double x, double y, std::int64_t index,
                                            std::size_t kind, float angle) const;
  // The label box's top-left corner for the anchor, by the family's table.
  virtual plat::cg::Point labelCorner(double x, double y, std::int64_t index, std::size_t kind,
                                      plat::cg::Size size, KRDataMarkerLabelPosition position) = 0;
  // Keeps an automatic label inside the layer, by the family's rules.
  virtual plat::cg::Point fitLabelCorner(plat::cg::Point corner, double x, double y,
                                         std::int64_t index, std::size_t kind,
                                         plat::cg::Size size) = 0;
  // The rotation shift of a rotated label (horizontal, vertical), from the
  // placement flags of the last box; clears them.
  virtual plat::cg::Point rotationShift(plat::cg::Size size, int angle) = 0;

  // Margins allowance of the current label: (top + bottom) / 2, (left +
  // right) / 2 and half the border; 0 for a delegate's view.
  struct LabelAllowance {
    double vertical = 0;
    double horizontal = 0;
    double border = 0;
    double padding = 0;
  };
  LabelAllowance labelAllowance() const;
  // Box placements around an anchor.
  static double labelAbove(double y, plat::cg::Size size, const LabelAllowance& a) {
    return y - size.height - a.border - a.vertical - a.padding;
  }
  static double labelBelow(double y, const LabelAllowance& a) {
    return y + a.border + a.vertical + a.padding;
  }
  static double labelLeftOf(double x, plat::cg::Size size, const LabelAllowance& a) {
    return x - size.width - a.border - a.horizontal - a.padding;
  }
  static double labelRightOf(double x, const LabelAllowance& a) {
    return x + a.border + a.horizontal + a.padding;
  }

  // The value's text for a tooltip or a label: the formatter's, else the
  // value's plain text.
  static std::string valueText(const plat::ns::Value& value,
                               const std::shared_ptr<plat::ns::Formatter>& formatter);

 private:
  void readValueLists();

  std::vector<std::vector<double>> values_;
};

}  // namespace kr
