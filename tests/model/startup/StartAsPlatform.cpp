#include "model/chart/ModelObject.h"

// Sets the device platform and idiom of this program before the model's own start-up, so that the
// defaults its classes register are chosen for that platform, as on a device of that kind.
// KR_START_PLATFORM and KR_START_IDIOM come from the build, one program per platform.
namespace kr_test {
int StartPlatform() {
  return KR_START_PLATFORM;
}
int StartIdiom() {
  return KR_START_IDIOM;
}
}  // namespace kr_test

namespace {

struct StartAsPlatform {
  StartAsPlatform() {
    Kestrune::KrChart::XForms::SetPlatformId(KR_START_PLATFORM);
    Kestrune::KrChart::XForms::SetDeviceIdiom(KR_START_IDIOM);
  }
};

// Priority 101 is the earliest open to programs: it runs before every initialiser that has none,
// which is every registration of the model.
__attribute__((init_priority(101))) const StartAsPlatform startAsPlatform;

}  // namespace
