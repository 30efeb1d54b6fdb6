#include "app/Tabs.h"

#include "app/AdcPage.h"
#include "app/ClockPage.h"
#include "app/DmaPage.h"
#include "app/HelpPage.h"
#include "app/PortsPage.h"
#include "app/RtcPage.h"
#include "app/TimPage.h"
#include "app/UsartPage.h"

namespace {

template <class P> Page *make(TForm1 &form, const char *objectName) { return new P(form, objectName); }

}  // namespace

const std::vector<TabEntry> &Tabs()
{
    static const std::vector<TabEntry> tabs = {
        {"ts11", "Порты", make<PortsPage>},
        {"tsCLK", "Тактирование", make<ClockPage>},
        {"ts6", "USART", make<UsartPage>},
        {"ts8", "DMA1", make<DmaPage>},
        {"ts3", "RTC", make<RtcPage>},
        {"ts7", "ADC1", make<AdcPage>},
        {"tsTim", "Таймеры", make<TimPage>},
        {"ts1", "Справка", make<HelpPage>},
    };
    return tabs;
}
