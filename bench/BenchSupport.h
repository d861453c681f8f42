#pragma once

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/series/KRLineSeries.h"
#include "platform/ui/Screen.h"

namespace bench {

inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Adds the CPU time of what runs in its scope to a total.
class CpuPhase {
 public:
  explicit CpuPhase(double& total) : total_(total), start_(ThreadCpuSeconds()) {}
  ~CpuPhase() { total_ += ThreadCpuSeconds() - start_; }
  CpuPhase(const CpuPhase&) = delete;
  CpuPhase& operator=(const CpuPhase&) = delete;

 private:
  double& total_;
  double start_;
};

// The process' peak resident size in bytes (VmHWM), 0 when unknown.
inline double peakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024;
  }
  return 0;
}

// One series over a list of points.
template <class Series>
class SeriesPointsSource : public kr::KRChartDataSource {
 public:
  std::shared_ptr<Series> series;
  std::vector<std::shared_ptr<kr::KRChartDataPoint>> points;
  std::int64_t numberOfSeriesInChart(kr::KRChart&) override { return 1; }
  std::shared_ptr<kr::KRSeries> chartSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return series;
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return static_cast<std::int64_t>(points.size());
  }
  std::shared_ptr<kr::KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      kr::KRChart&, std::int64_t point, std::int64_t) override {
    return points[static_cast<std::size_t>(point)];
  }
};

// A series of any kind, set by the benchmark.
using PointListSource = SeriesPointsSource<kr::KRSeries>;

// One line series of the given points. The series takes the screen's scale for its layers when it
// is made: it is made after the scale is set to 1, so that figures do not depend on what ran first.
class LineSeriesSource : public SeriesPointsSource<kr::KRLineSeries> {
 public:
  explicit LineSeriesSource(std::vector<std::shared_ptr<kr::KRChartDataPoint>> list) {
    points = std::move(list);
    plat::ui::Screen::main().setScale(1);
    series = std::make_shared<kr::KRLineSeries>();
  }
};

}  // namespace bench
