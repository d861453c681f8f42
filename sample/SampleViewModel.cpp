/*
 * Fills the view model's list with its starting values, and registers both classes so that markup
 * can create them and reach their properties by name.
 */
#include "sample/SampleViewModel.h"

#include "platform/forms/TypeRegistry.h"

namespace Ploventa {

SampleViewModel::SampleViewModel() : items_(std::make_shared<SampleDataItems>()) {
  items_->Add(std::make_shared<SampleDataItem>("North", 180));
  items_->Add(std::make_shared<SampleDataItem>("East", 170));
  items_->Add(std::make_shared<SampleDataItem>("South", 160));
  items_->Add(std::make_shared<SampleDataItem>("West", 182));
}

void RegisterSampleTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The strings are what value paths and markup look up, so they must change together with the
  // paths that use them.
  xf::TypeRegistry::Class<SampleDataItem>("SampleDataItem")
      .InNamespace("Ploventa")
      .Creatable()
      .Property("Name", &SampleDataItem::Name, &SampleDataItem::SetName)
      .Property("Value", &SampleDataItem::Value, &SampleDataItem::SetValue);
  xf::TypeRegistry::Class<SampleViewModel>("SampleViewModel")
      .InNamespace("Ploventa")
      .Creatable()
      .Property("Items", &SampleViewModel::Items, &SampleViewModel::SetItems);
}

}  // namespace Ploventa
