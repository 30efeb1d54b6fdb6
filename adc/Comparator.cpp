#include "adc/Adc.h"

#include "core/Numbers.h"

namespace ADC {

const char *const kAwdFlag = "AWD";
const char *const kAwdCause = "//причина прерывания - сработал оконный компаратор";

std::string ThresholdPadding(int value)
{
    if (value < 10) return "   ";
    if (value < 100) return "  ";
    if (value < 1000) return " ";
    return "";
}

void AddComparatorChannel(std::vector<std::string> &items, const std::string &text,
                          int injectedCount)
{
    for (int i = 0; i < injectedCount; ++i) {
        const std::string held = i < static_cast<int>(items.size()) ? items[i] : std::string();
        if (held == text) return;
    }
    items.push_back(text);
}

std::vector<std::string> FillComparatorChannelList(bool injectedWatched, int injectedCount,
                                                   const std::array<std::string, 4> &channels)
{
    std::vector<std::string> items;
    if (!injectedWatched) return items;
    for (int k = 0; k < 4 && k < injectedCount; ++k)
        AddComparatorChannel(items, channels[k], injectedCount);
    return items;
}

std::vector<std::string> ComparatorRegisterLines(const ComparatorForm &form)
{
    std::vector<std::string> out;
    out.push_back("//Настройка оконного компаратора");
    out.push_back("ADC1->HTR    =   " + std::to_string(form.high) + ";" +
                  ThresholdPadding(form.high) + "                             //верхний предел");
    out.push_back("ADC1->LTR    =   " + std::to_string(form.low) + ";" +
                  ThresholdPadding(form.low) + "                             //нижний предел");
    out.push_back(form.injectedWatched
                      ? "ADC1->CR1   |=   ADC_CR1_JAWDEN;                   //оконный компаратор подключен к инжект. группе"
                      : "ADC1->CR1   &=  ~ADC_CR1_JAWDEN;                   //оконный компаратор отключен от инжект. группы");
    out.push_back(form.regularWatched
                      ? "ADC1->CR1   |=   ADC_CR1_AWDEN;                    //оконный компаратор подключен к регулярной группе"
                      : "ADC1->CR1   &=  ~ADC_CR1_AWDEN;                    //оконный компаратор отключен от регулярной группы");
    out.push_back(form.allChannels
                      ? "ADC1->CR1   &=  ~ADC_CR1_AWDSGL;                   //проверять все каналы"
                      : "ADC1->CR1   |=   ADC_CR1_AWDSGL;                   //проверять один канал, заданный в AWDCH");
    if (!form.allChannels && !form.channelText.empty()) {
        // The channel number goes straight into AWDCH, bits 0 to 4 of CR1.
        const long long channel = Numbers::ParseInteger(form.channelText);
        out.push_back("ADC1->CR1   &=  ~ADC_CR1_AWDCH;                    //предочистка разрядов AWDCH");
        out.push_back("ADC1->CR1   |=   " + form.channelText +
                      (channel < 10 ? ";                                //проверяемый канал"
                                    : ";                               //проверяемый канал"));
    }
    out.push_back(form.interrupt
                      ? "ADC1->CR1   |=   ADC_CR1_AWDIE;                    //разрешить запрос прерывания от оконного компаратора"
                      : "ADC1->CR1   &=  ~ADC_CR1_AWDIE;                    //запретить запрос прерывания от оконного компаратора");
    return out;
}

core::CodeUnits ComparatorCode(const ComparatorForm &form, const core::CodeContext &context)
{
    core::CodeUnits units;
    core::CodeUnit &statements = units.add(core::CodeUnit::Kind::Statements, "Adc1WatchdogInit");
    statements.purpose = "оконный компаратор АЦП";
    statements.setup = true;
    statements.needs = {core::kSystemClock};  // ADCCLK comes from PCLK2
    statements.lines = ComparatorRegisterLines(form);
    if (form.interrupt) {
        statements.lines.push_back(AdcInterruptLine(context));
        AddAdcIrqHandler(units, context, {FlagBranch(kAwdFlag, kAwdCause)});
    }
    return units;
}

}  // namespace ADC
