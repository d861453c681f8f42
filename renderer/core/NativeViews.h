#pragma once

#include <memory>

#include "renderer/core/RendererTypes.h"

namespace plat::ui {
class View;
}

namespace Kestrune::KrChart::XForms::iOS {

// The platform view an engine view proxy stands for (the engine chart the renderer installs as
// its native control); null for a proxy that holds no engine object.
std::shared_ptr<plat::ui::View> ViewOf(const proxy::UIView* view);

}  // namespace Kestrune::KrChart::XForms::iOS

namespace plat::ns {
class Array;
class Object;
}
namespace Kestrune::KrChart::iOS {
class NSMutableArray;
}

namespace Kestrune::KrChart::XForms::iOS {

// The engine array an array proxy stands for, kept alive by the proxy it came from (the engine
// reads the data source's arrays as plain arrays); null for a proxy that holds none.
std::shared_ptr<plat::ns::Array> ArrayOf(const std::shared_ptr<proxy::NSMutableArray>& array);
// The engine object of a proxy rooted in a plain object (not a view or a layer), kept alive by
// the proxy; null for a proxy that holds none.
std::shared_ptr<plat::ns::Object> PlainObjectOf(const std::shared_ptr<proxy::NSObject>& object);

}  // namespace Kestrune::KrChart::XForms::iOS
