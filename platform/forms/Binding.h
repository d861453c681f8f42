#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/BindableObject.h"

namespace xf {

// A binding description: a dotted path of public property names, read on the target's binding
// context or on an explicit source. An empty path or "." names the source itself.
class Binding {
 public:
  Binding() = default;
  explicit Binding(std::string path, Object source = Object())
      : path_(std::move(path)), source_(std::move(source)) {}
  const std::string& Path() const { return path_; }
  const Object& Source() const { return source_; }

 private:
  std::string path_;
  Object source_;
};

// A binding applied to one property of one object. It listens to PropertyChanged of every
// object along the path (weakly: it keeps none of them alive) and writes the value, converted
// to the property's type, into the target. A path that names nothing gives the property its
// default; a value that cannot be converted leaves the property unchanged.
class BindingExpression : public RefObject {
 public:
  BindingExpression(BindableObject& target, const BindableProperty& property, Binding binding);
  ~BindingExpression() override;
  const BindableProperty& Property() const { return property_; }
  void Apply();

 private:
  void Unsubscribe();
  void OnSourceChanged(RefObject& sender, const PropertyChangedEventArgs& args);

  BindableObject& target_;
  const BindableProperty& property_;
  Binding binding_;
  std::vector<std::string> segments_;
  struct Watched {
    std::weak_ptr<RefObject> object;
    INotifyPropertyChanged* notifier;
    std::string name;
  };
  std::vector<Watched> watched_;
};

// Converts a value for a property of the given type as a binding does; returns false when it
// cannot.
bool ConvertForProperty(const BindableProperty& property, const Object& value, Object& converted);

}  // namespace xf
