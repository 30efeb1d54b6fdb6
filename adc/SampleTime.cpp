#include "adc/AdcTab.h"

#include "core/Numbers.h"

#include <cmath>

namespace ADC {

namespace {

// Sampling cycles of each SMPx code (the numbers of the selector items).
constexpr long double kCycles[8] = {1.5L, 7.5L, 13.5L, 28.5L, 41.5L, 55.5L, 71.5L, 239.5L};

}  // namespace

long double TimeOf(long double cycles, int adcClockMHz)
{
    return std::floor(1000.0L * (cycles + 12.5L) / adcClockMHz) / 1000.0L;
}

std::string TimeText(long double microseconds, const std::string &separator)
{
    return Numbers::FormatGeneral(microseconds, separator);
}

long double ConversionTime(SampleTimeForm &form, int channel, const std::string &separator)
{
    const int index = form.sampleTimeIndex[channel];
    const long double time = TimeOf(kCycles[index], form.adcClockIndex + 1);
    form.timeText[channel] = TimeText(time, separator);
    return time;
}

long double MinimumConversionTime(const SampleTimeForm &form)
{
    return TimeOf(kCycles[0], form.adcClockIndex + 1);
}

long double SampleCyclesOf(int index) { return kCycles[index]; }

const char *const kAdcClockLine = "RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП";

std::vector<std::string> AdcClockLines(const SampleTimeForm &form)
{
    return {"//Настройка тактирования и времени преобразования",
            "//частота тактирования ADCCLK = " + form.adcClockText, kAdcClockLine};
}

std::vector<std::string> GenerateSampleTimeCode(SampleTimeForm &form,
                                                const std::string &separator)
{
    std::vector<std::string> out = AdcClockLines(form);
    const std::vector<std::string> registers = SampleTimeRegisterLines(form, separator);
    out.insert(out.end(), registers.begin(), registers.end());
    return out;
}

core::CodeUnits SampleTimeCode(const SampleTimeSettings &settings, const core::CodeContext &context)
{
    SampleTimeForm form = FormOf(settings);
    core::CodeUnits units;
    core::CodeUnit &unit = units.add(core::CodeUnit::Kind::Statements, "Adc1SampleTimeInit");
    unit.lines = GenerateSampleTimeCode(form, context.separator);
    unit.purpose = "тактирование АЦП и время выборки каналов";
    unit.setup = true;
    return units;
}

std::vector<std::string> SampleTimeRegisterLines(SampleTimeForm &form,
                                                 const std::string &separator)
{
    std::vector<std::string> out;
    const std::string minimum = TimeText(MinimumConversionTime(form), separator);
    bool allShortest = true;
    for (int c = 0; c < kChannelCount; ++c) {
        ConversionTime(form, c, separator);
        if (form.sampleTimeIndex[c] != 0) allShortest = false;
    }
    if (allShortest) out.push_back("//время преобразования всех каналов " + minimum + " мкс");
    out.push_back("ADC1->SMPR1   =  0;                    //очистка регистров времени выборки");
    out.push_back("ADC1->SMPR2   =  0;                    //");
    if (allShortest) return out;

    // SMPR2 holds the 3-bit fields of channels 0 to 9, SMPR1 those of channels 10 to 17.
    for (int c = 0; c < kChannelCount; ++c) {
        const int s = form.sampleTimeIndex[c];
        if (s == 0) continue;
        const std::string code = std::to_string(s);
        const std::string &time = form.timeText[c];
        if (c < 10) {
            out.push_back("ADC1->SMPR2  |=  (uint32_t)(" + code + "<<(" + std::to_string(c) +
                          "*3));  //канал " + std::to_string(c) + ", время преобразования " +
                          time + " мкс");
        } else if (c < 16) {
            out.push_back("ADC1->SMPR1  |=  (uint32_t)(" + code + "<<(" +
                          std::to_string(c - 10) + "*3));  //канал " + std::to_string(c) +
                          ", время преобразования " + time + " мкс");
        } else if (c == 16) {
            out.push_back("ADC1->SMPR1  |=  (uint32_t)(" + code +
                          "<<(6*3));  //канал 16 (термодатчик), время преобразования " + time +
                          " мкс");
        } else {
            out.push_back("ADC1->SMPR1  |=  (uint32_t)(" + code +
                          "<<(7*3));  //канал 17 (Vref+), время преобразования " + time +
                          " мкс");
        }
    }
    out.push_back("//время преобразования остальных каналов " + minimum + " мкс");
    return out;
}

}  // namespace ADC
