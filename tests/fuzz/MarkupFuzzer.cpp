// The page markup loader under libFuzzer: any input either loads or raises MarkupException;
// anything else (another exception, a crash, a leak, a sanitizer report, a hang) is a fault.
// The chart model's types and a small view model are registered, as the sample application
// registers its own, so that inputs reach every converter, collection and binding.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/control/ModelTypes.h"
#include "platform/forms/Collections.h"
#include "platform/forms/Element.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/forms/XamlLoader.h"

namespace {

class FuzzItem : public xf::RefObject {
 public:
  std::string name = "A";
  double value = 1;
};

class FuzzViewModel : public xf::RefObject {
 public:
  FuzzViewModel() : items(std::make_shared<xf::List<std::shared_ptr<FuzzItem>>>()) {
    for (int i = 0; i < 4; ++i)
      items->Add(std::make_shared<FuzzItem>());
  }
  std::shared_ptr<xf::List<std::shared_ptr<FuzzItem>>> items;
};

void Register() {
  Kestrune::KrChart::XForms::RegisterModelTypes();
  xf::TypeRegistry::Class<FuzzItem>("FuzzItem")
      .InNamespace("Fuzz")
      .Creatable()
      .Field("Name", &FuzzItem::name)
      .Field("Value", &FuzzItem::value);
  xf::TypeRegistry::Class<FuzzViewModel>("FuzzViewModel")
      .InNamespace("Fuzz")
      .Creatable()
      .Field("Items", &FuzzViewModel::items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (Register(), true);
  (void)registered;
  auto page = std::make_shared<xf::ContentPage>();
  try {
    xf::LoadFromXaml(page, std::string_view(reinterpret_cast<const char*>(data), size),
                     "fuzz.xaml");
  } catch (const xf::MarkupException&) {
    // Refused markup is an outcome, not a fault.
  }
  return 0;
}
