#include "adc/AdcExplain.h"

#include "core/FieldCaption.h"
#include "core/Numbers.h"

#include <optional>

namespace ADC {

namespace {

std::string jextsel(unsigned v)
{
    static const char *const kSources[8] = {
        "событие TRGO таймера TIM1",
        "событие CC4 таймера TIM1",
        "событие TRGO таймера TIM2",
        "событие CC1 таймера TIM2",
        "событие CC4 таймера TIM3",
        "событие TRGO таймера TIM4",
        "линия EXTI15 (или событие CC4 таймера TIM8, где он есть)",
        "программа установкой бита JSWSTART",
    };
    return std::string("инжектированную группу запускает ") + kSources[v & 7];
}

std::string jexttrig(unsigned v)
{
    return v ? "запуск инжектированной группы по событию, выбранному в JEXTSEL, разрешён"
             : "запуск инжектированной группы по событию запрещён";
}

std::string jauto(unsigned v)
{
    return v ? "инжектированная группа запускается сама по окончании регулярной"
             : "автоматический запуск инжектированной группы выключен";
}

std::string jeocie(unsigned v)
{
    return v ? "прерывание по окончании преобразования инжектированной группы (флаг JEOC) "
               "разрешено"
             : "прерывание по окончании преобразования инжектированной группы запрещено";
}

std::string awdsgl(unsigned v)
{
    return v ? "оконный компаратор проверяет один канал, заданный в AWDCH (биты 4:0)"
             : "оконный компаратор проверяет все каналы";
}

std::string awden(unsigned v)
{
    return v ? "оконный компаратор следит за каналами регулярной группы"
             : "каналы регулярной группы оконный компаратор не проверяет";
}

std::string jawden(unsigned v)
{
    return v ? "оконный компаратор следит за каналами инжектированной группы"
             : "каналы инжектированной группы оконный компаратор не проверяет";
}

std::string awdie(unsigned v)
{
    return v ? "прерывание от оконного компаратора (флаг AWD) разрешено"
             : "прерывание от оконного компаратора запрещено";
}

std::string extsel(unsigned v)
{
    static const char *const kSources[8] = {
        "событие CC1 таймера TIM1",  "событие CC2 таймера TIM1", "событие CC3 таймера TIM1",
        "событие CC2 таймера TIM2",  "событие TRGO таймера TIM3", "событие CC4 таймера TIM4",
        "линия EXTI11 (или событие TRGO таймера TIM8, где он есть)",
        "программа установкой бита SWSTART",
    };
    return std::string("регулярную группу запускает ") + kSources[v & 7];
}

std::string length(unsigned v)
{
    return "в регулярной группе " + std::to_string(v + 1) + " преобразован" +
           (v == 0 ? "ие" : (v + 1) % 10 >= 2 && (v + 1) % 10 <= 4 && (v + 1) / 10 != 1 ? "ия" : "ий");
}

std::string scan(unsigned v)
{
    return v ? "режим сканирования: запуск преобразует всю последовательность"
             : "запуск преобразует один канал (в последовательности одно преобразование)";
}

std::string discen(unsigned v)
{
    return v ? "прерывистый режим: запуск преобразует DISCNUM + 1 каналов последовательности"
             : "прерывистый режим выключен";
}

std::string discnum(unsigned v)
{
    return "в прерывистом режиме " + std::to_string(v + 1) + " преобразован" +
           (v == 0 ? "ие" : v <= 3 ? "ия" : "ий") + " за один запуск";
}

std::string eocie(unsigned v)
{
    return v ? "прерывание по окончании преобразования регулярной группы (флаг EOC) разрешено"
             : "прерывание по окончании преобразования регулярной группы запрещено";
}

std::string cont(unsigned v)
{
    return v ? "непрерывный режим: после последнего преобразования группа начинается снова"
             : "однократный режим: каждый запуск преобразует группу один раз";
}

std::string align(unsigned v)
{
    return v ? "результат выровнен влево (биты 15:4 регистра DR)"
             : "результат выровнен вправо (биты 11:0 регистра DR)";
}

std::string dma(unsigned v)
{
    return v ? "каждый результат регулярной группы передает канал 1 DMA1"
             : "запросы DMA не формируются";
}

std::string tsvrefe(unsigned v)
{
    return v ? "термодатчик и Vref+ подключены к каналам 16 и 17"
             : "термодатчик и Vref+ отключены";
}

struct AdcField {
    const char *name;
    const char *reg;
    int high, low;
    std::string (*meaning)(unsigned value);
};

const AdcField kFields[] = {
    {"JEXTSEL", "ADC_CR2", 14, 12, jextsel}, {"JEXTTRIG", "ADC_CR2", 15, 15, jexttrig},
    {"JAUTO", "ADC_CR1", 10, 10, jauto},     {"JEOCIE", "ADC_CR1", 7, 7, jeocie},
    {"AWDSGL", "ADC_CR1", 9, 9, awdsgl},     {"AWDEN", "ADC_CR1", 23, 23, awden},
    {"JAWDEN", "ADC_CR1", 22, 22, jawden},   {"AWDIE", "ADC_CR1", 6, 6, awdie},
    {"EXTSEL", "ADC_CR2", 19, 17, extsel},   {"L", "ADC_SQR1", 23, 20, length},
    {"SCAN", "ADC_CR1", 8, 8, scan},         {"DISCEN", "ADC_CR1", 11, 11, discen},
    {"DISCNUM", "ADC_CR1", 15, 13, discnum}, {"EOCIE", "ADC_CR1", 5, 5, eocie},
    {"CONT", "ADC_CR2", 1, 1, cont},         {"ALIGN", "ADC_CR2", 11, 11, align},
    {"DMA", "ADC_CR2", 8, 8, dma},           {"TSVREFE", "ADC_CR2", 23, 23, tsvrefe},
};


// "такт", "такта" or "тактов" after a whole number.
const char *cycles(long long n)
{
    const long long lastTwo = n % 100, last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return "тактов";
    if (last == 1) return "такт";
    if (last >= 2 && last <= 4) return "такта";
    return "тактов";
}

}  // namespace

std::string FieldTip(const std::string &caption)
{
    const std::optional<FieldCaption::Field> field = FieldCaption::Read(caption);
    if (!field) return {};
    for (const AdcField &f : kFields) {
        if (field->name != f.name) continue;
        if (static_cast<int>(field->bits.size()) != f.high - f.low + 1) return {};
        return FieldCaption::Tip(f.reg, f.high, f.low, f.name, field->bits,
                                 f.meaning(field->value()));
    }
    return {};
}

std::string SampleTimeTip(const SampleTimeForm &form, int channel, const std::string &separator)
{
    if (channel < 0 || channel >= kChannelCount) return {};
    const std::string head = ChannelText(channel);
    const int index = form.sampleTimeIndex[channel];
    if (index < 0 || index >= static_cast<int>(SampleCycles.size()))
        return head + ": время выборки не выбрано";

    // The selector items are the cycle counts, written with a point.
    const long double sampling = Numbers::ParseDecimal(SampleCycles[index], ".");
    const long double total = sampling + 12.5L;

    // SMPR2 holds the 3-bit fields of channels 0 to 9, SMPR1 those of channels 10 to 17.
    const int field = channel < 10 ? channel : channel - 10;
    std::string tip = head + ": " +
                      FieldCaption::Tip(channel < 10 ? "ADC_SMPR2" : "ADC_SMPR1", 3 * field + 2,
                                        3 * field, "SMP" + std::to_string(channel),
                                        FieldCaption::Binary(static_cast<unsigned>(index), 3),
                                        "выборка " + Numbers::FormatGeneral(sampling, separator) +
                                            " такта");
    tip += '\n';
    tip += Numbers::FormatGeneral(sampling, separator) + " (выборка) + " +
           Numbers::FormatGeneral(12.5L, separator) + " (преобразование) = " +
           Numbers::FormatGeneral(total, separator) + " " +
           cycles(static_cast<long long>(total)) + " ADCCLK";

    const int clockMHz = form.adcClockIndex + 1;
    if (clockMHz < 1 || clockMHz > 14) return tip + "\nчастота ADCCLK не выбрана";
    return tip + "\nвремя преобразования при ADCCLK " + std::to_string(clockMHz) +
           " MHz: " + TimeText(TimeOf(sampling, clockMHz), separator) + " мкс";
}

}  // namespace ADC
