#include "core/Registry.h"

// Each module's descriptor, defined in its own folder.
namespace ToolsClock { const core::Peripheral &Descriptor(); }
namespace gpio { const core::Peripheral &Descriptor(); }
namespace usart { const core::Peripheral &Descriptor(); }
namespace DMA { const core::Peripheral &Descriptor(); }
namespace RTC { const core::Peripheral &Descriptor(); }
namespace ADC { const core::Peripheral &Descriptor(); }
namespace tim { const core::Peripheral &Descriptor(); }
namespace Help { const core::Peripheral &Descriptor(); }

namespace core {

const std::vector<const Peripheral *> &Registry()
{
    static const std::vector<const Peripheral *> registry = {
        &ToolsClock::Descriptor(),
        &gpio::Descriptor(),
        &usart::Descriptor(),
        &DMA::Descriptor(),
        &RTC::Descriptor(),
        &ADC::Descriptor(),
        &tim::Descriptor(),
        &Help::Descriptor(),
    };
    return registry;
}

const Peripheral *FindPeripheral(const std::string &id)
{
    for (const Peripheral *p : Registry())
        if (p->id == id) return p;
    return nullptr;
}

}  // namespace core
