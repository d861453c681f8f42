#include "renderer/core/ChartContext.h"

#include "binding/generated/ChartProxies.h"
#include "model/control/KrChart.h"

namespace Kestrune::KrChart::XForms::iOS {

ChartContext::ChartContext(const std::shared_ptr<KrChart>& chart, PeerStore* peers)
    : chart_(chart), peers_(peers ? peers : &PeerStore::Default()) {}

ChartContext::~ChartContext() {
  handlers_.RemoveAll();
}

}  // namespace Kestrune::KrChart::XForms::iOS
