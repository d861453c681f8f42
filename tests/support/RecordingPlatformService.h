/*
 * Stands in for the chart model's platform and event hook services, so a test can check which
 * calls the model makes and in what order. RecordingServices creates both recorders and registers
 * them; calls that reach them through the registry then append one line of text to the recorder's
 * own list, which the test reads through the same shared pointers. Peers passed along can be
 * DisposablePeer objects, which write to a log the test supplies. Recorded turns a pending change
 * list into names that can be compared directly.
 */
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/chart/ChartPlatformService.h"
#include "platform/forms/Services.h"

namespace kr_test {

// A platform service that writes down every call with its arguments (peers by the text they
// box, "null" for none) and answers conversions with a fixed number.
class RecordingPlatformService : public Kestrune::KrChart::XForms::ChartPlatformService {
 public:
  using Object = xf::Object;
  // One entry per call, oldest first, as the name followed by its arguments in brackets. Nothing
  // here empties it, so a test that checks a later step must clear it or allow for earlier
  // entries.
  std::vector<std::string> calls;
  // Returned by the value, point and coefficient conversions whatever their input; a test may
  // change it between calls.
  double answer = 42;
  // Returned by GetActualIntervalType and FindDataPointIndex.
  int32_t intAnswer = -1;

  // The null check comes first, so ToString is called only on an object that holds something.
  static std::string Peer(const Object& o) { return o.IsNull() ? "null" : o.ToString(); }
  template <class... A>
  void Log(const char* name, const A&... args) {
    // Numbers take the stream's default format of six significant digits without trailing zeros. A
    // null peer at 10, 20.5 gives "RequestNativeTouchBegan(null,10,20.5)", and expected strings
    // must be written the same way.
    std::ostringstream out;
    out << name << "(";
    // The separator is empty for the first argument and a comma from then on; a call without
    // arguments gives just "Name()".
    const char* sep = "";
    ((out << sep << args, sep = ","), ...);
    (void)sep;
    out << ")";
    calls.push_back(out.str());
  }

  void RequestNativeTouchBegan(const Object& p, float x, float y) override {
    Log("RequestNativeTouchBegan", Peer(p), x, y);
  }
  void RequestNativeTouchMoved(const Object& p, float x, float y) override {
    Log("RequestNativeTouchMoved", Peer(p), x, y);
  }
  void RequestNativeTouchEnded(const Object& p, float x, float y) override {
    Log("RequestNativeTouchEnded", Peer(p), x, y);
  }
  void RequestNativeDoubleTap(const Object& p, float x, float y) override {
    Log("RequestNativeDoubleTap", Peer(p), x, y);
  }
  // The event arguments are neither recorded nor changed; only the peer shows in the log.
  void ContinueNativeSelectionChanging(Kestrune::KrChart::XForms::ChartSelectionEventArgs&,
                                       const Object& p) override {
    Log("ContinueNativeSelectionChanging", Peer(p));
  }
  void ContinueNativeSelectionChanged(Kestrune::KrChart::XForms::ChartSelectionEventArgs&,
                                      const Object& p) override {
    Log("ContinueNativeSelectionChanged", Peer(p));
  }
  void ShowTrackball(const Object& p, float x, float y) override {
    Log("ShowTrackball", Peer(p), x, y);
  }
  void HideTrackball(const Object& p) override { Log("HideTrackball", Peer(p)); }
  void ZoomIn(const Object& p) override { Log("ZoomIn", Peer(p)); }
  void ZoomOut(const Object& p) override { Log("ZoomOut", Peer(p)); }
  void ResetZoom(const Object& p) override { Log("ResetZoom", Peer(p)); }
  void ZoomToRange(const Object& p, const Object& a, double s, double e) override {
    Log("ZoomToRange", Peer(p), Peer(a), s, e);
  }
  // Logged under a name of its own, so an expectation can tell the date overload from the numeric
  // one.
  void ZoomToRange(const Object& p, const Object& a, xf::DateTime s, xf::DateTime e) override {
    Log("ZoomToRangeDates", Peer(p), Peer(a), s.ToString(), e.ToString());
  }
  void ZoomAxis(const Object& p, const Object& a, float position, float factor) override {
    Log("ZoomAxis", Peer(p), Peer(a), position, factor);
  }
  void ZoomByFactor(const Object& p, float factor) override {
    Log("ZoomByFactor", Peer(p), factor);
  }
  void ZoomToRect(const Object& p, Kestrune::KrChart::XForms::ChartDoubleQuad r) override {
    Log("ZoomToRect", Peer(p), r.Item1, r.Item2, r.Item3, r.Item4);
  }
  void ZoomByCumulativeScale(const Object& p, const Object& a, float s, float o) override {
    Log("ZoomByCumulativeScale", Peer(p), Peer(a), s, o);
  }
  void RequestNativePinchStarted(const Object& p, float x, float y, float s) override {
    Log("RequestNativePinchStarted", Peer(p), x, y, s);
  }
  void RequestNativePinching(const Object& p, float x, float y, float s) override {
    Log("RequestNativePinching", Peer(p), x, y, s);
  }
  void RequestNativePinchEnded(const Object& p, float x, float y, float s) override {
    Log("RequestNativePinchEnded", Peer(p), x, y, s);
  }
  void RequestNativePanning(const Object& p, float x, float y, float tx, float ty) override {
    Log("RequestNativePanning", Peer(p), x, y, tx, ty);
  }
  void SaveChartAsImage(const std::string& file, const Object& p) override {
    Log("SaveChartAsImage", file, Peer(p));
  }
  // The view is left out of the log. The result is a boxed string, so the caller gets a non-null
  // native object without any real view behind it.
  Object ConvertViewToNative(const std::shared_ptr<xf::View>&) override {
    Log("ConvertViewToNative");
    return Object::From(std::string("native view"));
  }
  // The axis is not recorded, so two axes with the same peer and value leave identical entries.
  double ConvertChartValue(Kestrune::KrChart::XForms::ChartAxis&, const Object& p,
                           double v) override {
    Log("ConvertChartValue", Peer(p), v);
    return answer;
  }
  double ConvertChartPoint(Kestrune::KrChart::XForms::ChartAxis&, const Object& p, double x,
                           double y) override {
    Log("ConvertChartPoint", Peer(p), x, y);
    return answer;
  }
  double AxisValueToPoint(const Object& p, double v) override {
    Log("AxisValueToPoint", Peer(p), v);
    return answer;
  }
  double AxisValueToCoefficient(const Object& p, double v) override {
    Log("AxisValueToCoefficient", Peer(p), v);
    return answer;
  }
  double AxisCoefficientToValue(const Object& p, double v) override {
    Log("AxisCoefficientToValue", Peer(p), v);
    return answer;
  }
  double AxisPointToValue(const Object& p, double x, double y) override {
    Log("AxisPointToValue", Peer(p), x, y);
    return answer;
  }
  int32_t GetActualIntervalType(const Object& p) override {
    Log("GetActualIntervalType", Peer(p));
    return intAnswer;
  }
  int32_t FindDataPointIndex(const Object& p, float x, float y) override {
    Log("FindDataPointIndex", Peer(p), x, y);
    return intAnswer;
  }
};

// Keeps only the direction and the event name, joined without a separator: hooking "Tapped" is
// stored as "HookTapped" and unhooking it as "UnhookTapped". The two objects passed along are
// ignored.
class RecordingHookService : public Kestrune::KrChart::XForms::ChartEventHookService {
 public:
  std::vector<std::string> calls;
  void Hook(std::string_view event, xf::RefObject&, const xf::Object&) override {
    calls.push_back("Hook" + std::string(event));
  }
  void Unhook(std::string_view event, xf::RefObject&, const xf::Object&) override {
    calls.push_back("Unhook" + std::string(event));
  }
};

// Registers both recorders for one test, running the model as the given device platform and
// idiom; restores iOS on a phone and an empty registry afterwards.
struct RecordingServices {
  // Members are initialised before the constructor body runs, so both recorders exist by the time
  // they are registered.
  std::shared_ptr<RecordingPlatformService> platform = std::make_shared<RecordingPlatformService>();
  std::shared_ptr<RecordingHookService> hooks = std::make_shared<RecordingHookService>();
  explicit RecordingServices(int devicePlatform = xf::Device::iOS,
                             int idiom = xf::Device::PhoneIdiom) {
    xf::DependencyService::Register<Kestrune::KrChart::XForms::ChartPlatformService>(platform);
    xf::DependencyService::Register<Kestrune::KrChart::XForms::ChartEventHookService>(hooks);
    Kestrune::KrChart::XForms::SetPlatformId(devicePlatform);
    Kestrune::KrChart::XForms::SetDeviceIdiom(idiom);
  }
  // Goes back to fixed defaults, not to what was set before construction. Two instances must
  // therefore not overlap: the end of the inner one would leave the outer one without its
  // registrations.
  ~RecordingServices() {
    xf::DependencyService::Unregister<Kestrune::KrChart::XForms::ChartPlatformService>();
    xf::DependencyService::Unregister<Kestrune::KrChart::XForms::ChartEventHookService>();
    Kestrune::KrChart::XForms::SetPlatformId(xf::Device::iOS);
    Kestrune::KrChart::XForms::SetDeviceIdiom(xf::Device::PhoneIdiom);
  }
  // A copy's destructor would clear the registry while the first instance was still in use.
  RecordingServices(const RecordingServices&) = delete;
  RecordingServices& operator=(const RecordingServices&) = delete;
};

// A native peer that can be disposed and says so in a shared log.
class DisposablePeer : public xf::RefObject, public xf::IDisposable {
 public:
  // The log is borrowed, not owned: it must outlive any Dispose call. A null log turns recording
  // off.
  DisposablePeer(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}
  // Each call adds the name again, so disposing a peer twice shows as two entries.
  void Dispose() override {
    if (log_) log_->push_back(name_);
  }
  std::string ToString() const override { return name_; }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// The recorded names without the marker, for readable expectations.
inline std::vector<std::string> Recorded(
    const std::shared_ptr<Kestrune::KrChart::XForms::PendingChangeList>& list) {
  std::vector<std::string> names;
  // A null list gives the same result as an empty one, so an expectation cannot tell them apart.
  if (!list) return names;
  // Order and duplicates are kept. A list holding "Title" and then the marker gives "Title",
  // "<marker>".
  for (const auto& name : list->Items())
    names.push_back(name == Kestrune::KrChart::XForms::PendingChangesMarker ? "<marker>" : name);
  return names;
}

}  // namespace kr_test
