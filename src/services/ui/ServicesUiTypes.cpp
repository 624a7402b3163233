#include "ServicesUiTypes.h"

#include "services/ui/GDPRView.h"
#include "services/ui/RateUsView.h"

namespace Quendra::UI {

namespace {
// Also at load time, so templates read before any explicit call still find the types.
struct Registrar {
    Registrar() { RegisterServicesUiTypes(); }
} gRegistrar;
}  // namespace

void RegisterServicesUiTypes() {
    RateUsView::RegisterType();
    GDPRView::RegisterType();
}

}  // namespace Quendra::UI
