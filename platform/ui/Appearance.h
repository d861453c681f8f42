#pragma once

#include <memory>
#include <string>
#include <vector>

namespace plat::ui {

// The size classes and scale a view is shown under.
enum class UserInterfaceSizeClass { Unspecified = 0, Compact = 1, Regular = 2 };

class TraitCollection {
 public:
  TraitCollection() = default;
  TraitCollection(UserInterfaceSizeClass horizontal, UserInterfaceSizeClass vertical,
                  double displayScale)
      : horizontal_(horizontal), vertical_(vertical), displayScale_(displayScale) {}

  UserInterfaceSizeClass horizontalSizeClass() const { return horizontal_; }
  UserInterfaceSizeClass verticalSizeClass() const { return vertical_; }
  double displayScale() const { return displayScale_; }

  friend bool operator==(const TraitCollection&, const TraitCollection&) = default;

 private:
  UserInterfaceSizeClass horizontal_ = UserInterfaceSizeClass::Unspecified;
  UserInterfaceSizeClass vertical_ = UserInterfaceSizeClass::Unspecified;
  double displayScale_ = 0;
};

// The object through which an application would give every view of a class (optionally only
// inside given containers, or only under a trait collection) the same settings. Views here take
// no styling from it: the appearance objects exist so that code written against them runs, and
// one request always answers the same object.
class Appearance {
 public:
  Appearance(std::string className, std::vector<std::string> containers,
             std::shared_ptr<const TraitCollection> traits)
      : className_(std::move(className)),
        containers_(std::move(containers)),
        traits_(std::move(traits)) {}

  const std::string& className() const { return className_; }
  // Container class names, innermost first; empty for anywhere.
  const std::vector<std::string>& containers() const { return containers_; }
  // Null for every trait collection.
  const std::shared_ptr<const TraitCollection>& traitCollection() const { return traits_; }

  // The one appearance object of a class.
  static std::shared_ptr<Appearance> forClass(const std::string& className);
  static std::shared_ptr<Appearance> forClassWhenContainedIn(
      const std::string& className, const std::vector<std::string>& containers);
  static std::shared_ptr<Appearance> forClassAndTraitCollection(
      const std::string& className, const TraitCollection& traits,
      const std::vector<std::string>& containers = {});

 private:
  std::string className_;
  std::vector<std::string> containers_;
  std::shared_ptr<const TraitCollection> traits_;
};

}  // namespace plat::ui
