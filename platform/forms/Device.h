#pragma once

namespace xf {

// The device the forms toolkit runs on. Platform numbers: 0 other, 1 iOS, 2 Android,
// 3 Windows Phone, 4 Windows. Idiom 1 is the tablet. This build always runs as iOS on a phone.
namespace Device {
constexpr int iOS = 1;
constexpr int Android = 2;
constexpr int WinPhone = 3;
constexpr int Windows = 4;
constexpr int RuntimePlatform = iOS;
constexpr int PhoneIdiom = 0;
constexpr int TabletIdiom = 1;
constexpr int Idiom = PhoneIdiom;

// The per-platform value selection: the iOS, Android and other platforms' value.
template <class T>
T OnPlatform(T ios, T android, T other, int platform = RuntimePlatform) {
  return platform == iOS ? ios : platform == Android ? android : other;
}
}  // namespace Device

}  // namespace xf
