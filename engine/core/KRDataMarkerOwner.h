#pragma once

namespace kr {

// The series a marker belongs to, as the marker sees it: the one request a
// style change makes of it.
class KRDataMarkerOwner {
 public:
  virtual ~KRDataMarkerOwner() = default;
  // A marker-only style change redraws the markers alone; any other redoes
  // the series' layout as well.
  virtual void dataMarkerStyleDidChange(bool markerOnly) = 0;

 protected:
  KRDataMarkerOwner() = default;
};

}  // namespace kr
