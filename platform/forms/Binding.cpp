/*
 * Resolves a dotted path from a source object to a value and writes that into a bindable property.
 * Apply walks the path, subscribing to the notifying objects on the way, and OnSourceChanged runs
 * Apply again when a watched object reports the segment read from it. Each run drops the old
 * subscriptions first, because a change early in the path can swap the objects after it. Values
 * pass through ConvertForProperty before they are stored.
 */
#include "platform/forms/Binding.h"

#include <cmath>
#include <limits>

#include "platform/forms/Convert.h"
#include "platform/forms/TypeRegistry.h"

namespace xf {

namespace {
// "A.B" gives the segments "A" and "B"; an empty path or "." gives none, which binds to the source
// object itself.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> segments;
  if (path.empty() || path == ".") return segments;
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    segments.push_back(path.substr(start, dot == std::string::npos ? dot : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return segments;
}
}  // namespace

bool ConvertForProperty(const BindableProperty& property, const Object& value, Object& converted) {
  if (property.CanHold(value)) {
    converted = value;
    return true;
  }
  if (value.IsNull()) return false;
  const std::type_index type = property.ReturnType();
  try {
    if (type == typeid(double) || type == typeid(std::optional<double>)) {
      converted = Object::From(Convert::ToDouble(value));
    } else if (type == typeid(float)) {
      converted = Object::From(static_cast<float>(Convert::ToDouble(value)));
    } else if (type == typeid(int)) {
      double d = Convert::ToDouble(value);
      // Tested before rounding, because lround has no specified result for NaN or a value too
      // large for its type. 2.5 passes and becomes 3, as halves round away from zero.
      if (!std::isfinite(d) || d < std::numeric_limits<int>::min() ||
          d > std::numeric_limits<int>::max())
        return false;
      converted = Object::From(static_cast<int>(std::lround(d)));
    } else if (type == typeid(std::string) || type == typeid(std::optional<std::string>)) {
      converted = Object::From(value.ToString());
    } else if (type == typeid(bool)) {
      const std::string text = value.ToString();
      if (text == "True" || text == "true") {
        converted = Object::From(true);
      } else if (text == "False" || text == "false") {
        converted = Object::From(false);
      } else {
        return false;
      }
    } else {
      return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  return property.CanHold(converted);
}

BindingExpression::BindingExpression(BindableObject& target, const BindableProperty& property,
                                     Binding binding)
    : target_(target),
      property_(property),
      binding_(std::move(binding)),
      segments_(SplitPath(binding_.Path())) {}

BindingExpression::~BindingExpression() {
  Unsubscribe();
}

void BindingExpression::Unsubscribe() {
  for (Watched& w : watched_) {
    // The notifier is a raw pointer into the object, so it may be used only while the lock keeps
    // that object alive.
    if (auto alive = w.object.lock())
      w.notifier->PropertyChanged().Remove(this, &BindingExpression::OnSourceChanged);
  }
  watched_.clear();
}

void BindingExpression::Apply() {
  Unsubscribe();
  Object current = binding_.Source().IsNull() ? target_.BindingContext() : binding_.Source();
  bool resolved = !current.IsNull() || segments_.empty();
  for (const std::string& segment : segments_) {
    if (current.IsNull()) {
      resolved = false;
      break;
    }
    // Subscribed before the read, so even a path that breaks at this segment or further on is
    // tried again when the segment changes.
    if (auto* notifier = dynamic_cast<INotifyPropertyChanged*>(current.Get())) {
      notifier->PropertyChanged().Add(this, &BindingExpression::OnSourceChanged);
      watched_.push_back({current.Ref(), notifier, segment});
    }
    const Type* type = TypeRegistry::TypeOf(*current.Get());
    const PropertyInfo* info = type ? type->GetProperty(segment) : nullptr;
    if (!info || !info->CanRead()) {
      resolved = false;
      break;
    }
    current = info->Getter(current.Get());
  }
  if (!resolved) {
    target_.SetValue(property_, property_.DefaultValue());
    return;
  }
  Object converted;
  // A value that can't be converted leaves the property as it was, whereas a broken path resets it
  // to the default above.
  if (ConvertForProperty(property_, current, converted)) target_.SetValue(property_, converted);
}

void BindingExpression::OnSourceChanged(RefObject& sender, const PropertyChangedEventArgs& args) {
  for (const Watched& w : watched_) {
    if (w.object.lock().get() == &sender && w.name == args.PropertyName()) {
      Apply();
      // Apply has rebuilt watched_, so the loop can't go on.
      return;
    }
  }
}

}  // namespace xf
