/*
 * Hands out one shared Appearance for each combination of class name, container list and optional
 * traits. Three factories feed a single lookup that builds a key, searches a process-wide ordered
 * map and creates the object on first request, so equal arguments yield the same object.
 */
#include "platform/ui/Appearance.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace plat::ui {

namespace {

struct AppearanceKey {
  std::string className;
  std::vector<std::string> containers;
  // Keeps a request without traits apart from one whose traits are all zero.
  bool hasTraits = false;
  int horizontal = 0;
  int vertical = 0;
  double scale = 0;

  // The map takes two keys as equal when neither is less, so a field left out here would merge
  // entries. Container order counts: {A, B} and {B, A} are separate.
  auto tie() const {
    return std::tie(className, containers, hasTraits, horizontal, vertical, scale);
  }
  bool operator<(const AppearanceKey& other) const { return tie() < other.tie(); }
};

// Appearance objects live for the process, as the host's do.
std::map<AppearanceKey, std::shared_ptr<Appearance>>& appearanceRegistry() {
  static auto* objects = new std::map<AppearanceKey, std::shared_ptr<Appearance>>();
  return *objects;
}

std::shared_ptr<Appearance> appearanceLookUp(const std::string& className,
                                             const std::vector<std::string>& containers,
                                             const TraitCollection* traits) {
  AppearanceKey key{className, containers, traits != nullptr};
  if (traits) {
    key.horizontal = static_cast<int>(traits->horizontalSizeClass());
    key.vertical = static_cast<int>(traits->verticalSizeClass());
    // NaN would break the ordering of the registry; an unusable scale counts as unspecified.
    key.scale = std::isfinite(traits->displayScale()) ? traits->displayScale() : 0;
  }
  auto& objects = appearanceRegistry();
  auto found = objects.find(key);
  if (found != objects.end()) return found->second;
  // The object gets its own copy of the traits, so the caller's need not outlive the call.
  auto made = std::make_shared<Appearance>(
      className, containers, traits ? std::make_shared<const TraitCollection>(*traits) : nullptr);
  objects.emplace(std::move(key), made);
  return made;
}

}  // namespace

std::shared_ptr<Appearance> Appearance::forClass(const std::string& className) {
  return appearanceLookUp(className, {}, nullptr);
}

std::shared_ptr<Appearance> Appearance::forClassWhenContainedIn(
    const std::string& className, const std::vector<std::string>& containers) {
  return appearanceLookUp(className, containers, nullptr);
}

std::shared_ptr<Appearance> Appearance::forClassAndTraitCollection(
    const std::string& className, const TraitCollection& traits,
    const std::vector<std::string>& containers) {
  return appearanceLookUp(className, containers, &traits);
}

}  // namespace plat::ui
