#pragma once

#include <memory>

#include "platform/forms/Collections.h"
#include "sample/SampleDataItem.h"

namespace Ploventa {

using SampleDataItems = xf::List<std::shared_ptr<SampleDataItem>>;

// What the page's chart shows: four named values. The page markup makes it and binds the
// chart's series to Items; no code of the application refers to it.
class SampleViewModel : public xf::RefObject {
 public:
  SampleViewModel();

  const std::shared_ptr<SampleDataItems>& Items() const { return items_; }
  void SetItems(std::shared_ptr<SampleDataItems> items) { items_ = std::move(items); }

 private:
  std::shared_ptr<SampleDataItems> items_;
};

// Makes the application's own types known to page markup (namespace "Ploventa") and to value
// paths. Called at launch, before the page loads; calling it again does nothing.
void RegisterSampleTypes();

}  // namespace Ploventa
