#include "project/Schema.h"

#include "project/SchemaKeys.h"

namespace project {

namespace {

std::string Quote(const std::string &word) { return TomlString(word); }

// What the window takes as typed text: one line of at most 64 characters, no control
// characters. Whether the tab can use it (a crystal frequency, a baud rate) is the tab's
// to say when it generates, as it does when the text is typed.
constexpr const char *kTypedAllowed = "строка до 64 символов без управляющих символов";
bool TypedText(const std::string &text)
{
    std::size_t characters = 0;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return false;
        if ((c & 0xC0) != 0x80) ++characters;
    }
    return characters <= 64;
}

std::vector<Table> BuildSchema()
{
    using namespace keys;
    std::vector<Table> tables;

    tables.push_back({"ports", "вкладка «Порты»: один вывод порта", {
        Choice("port", "порт", gpio::PortNames(),
               [](auto &s) -> auto & { return s.ports.portIndex; }),
        Integer("pin", "номер вывода", 0, 15, [](auto &s) -> auto & { return s.ports.pinIndex; }),
        Choice("mode", "режим: вход или выход с его скоростью",
               {"input", "output_2mhz", "output_10mhz", "output_50mhz"},
               [](auto &s) -> auto & { return s.ports.mode; }),
        Choice("input", "вид входа", {"analog", "digital"},
               [](auto &s) -> auto & { return s.ports.inputKind; }),
        Choice("pull", "подтягивающий резистор цифрового входа", {"none", "up", "down"},
               [](auto &s) -> auto & { return s.ports.pull; }),
        Choice("output_function", "назначение выхода", {"general_purpose", "alternate_function"},
               [](auto &s) -> auto & { return s.ports.outputFunction; }),
        Choice("output_type", "тип выхода", {"open_drain", "push_pull"},
               [](auto &s) -> auto & { return s.ports.outputType; }),
    }});
    // The port and pin are held as positions and names; the names follow the positions.
    for (Key &key : tables.back().keys) {
        if (key.name != "port" && key.name != "pin") continue;
        const auto set = key.set;
        key.set = [set](BoardSettings &s, const Value &v) {
            set(s, v);
            s.ports = gpio::WithPin(s.ports, s.ports.portIndex, s.ports.pinIndex);
        };
    }

    tables.push_back({"clock", "вкладка «Тактирование»: линейка, автогенерация, подбор SYSCLK", {
        Choice("device", "линейка микроконтроллеров", {"STM32F100xx", "STM32F103xx"},
               [](auto &s) -> auto & { return s.clock.line; }),
        Bool("autogenerate", "«Автогенерация»", [](auto &s) -> auto & { return s.clock.autoGenerate; }),
        Text("solver_target", "поле «Подбор SYSCLK:», как введено", kTypedAllowed, TypedText,
             [](auto &s) -> auto & { return s.clock.solveTarget; }),
        Bool("solver_usb_48mhz", "«USB 48MHz» подбора (STM32F103xx)",
             [](auto &s) -> auto & { return s.clock.solveUsb48; }),
    }});
    tables.push_back({"clock.stm32f100", "схема тактирования STM32F100xx", {
        Bool("hsi_on", "генератор HSI включён", [](auto &s) -> auto & { return s.clock.f100.hsiOn; }),
        Bool("hse_on", "генератор HSE включён", [](auto &s) -> auto & { return s.clock.f100.hseOn; }),
        Text("hse", "кварц HSE, пункт списка или введённая частота (\"8MHz\")", kTypedAllowed,
             TypedText, [](auto &s) -> auto & { return s.clock.f100.hse; }),
        Number("prediv1", "делитель PREDIV1",
               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
               [](auto &s) -> auto & { return s.clock.f100.prediv1; }),
        Choice("pll_source", "источник PLL", {"hsi_div2", "prediv1"},
               [](auto &s) -> auto & { return s.clock.f100.pllFromHse; }),
        Bool("pll_on", "PLL включён", [](auto &s) -> auto & { return s.clock.f100.pllOn; }),
        Number("pll_multiplier", "множитель PLL",
               {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
               [](auto &s) -> auto & { return s.clock.f100.pllMul; }),
        Choice("system_clock", "источник SYSCLK", {"hsi", "hse", "pll"},
               [](auto &s) -> auto & { return s.clock.f100.systemClock; }),
        Number("ahb_prescaler", "делитель AHB", {"1", "2", "4", "8", "16", "64", "128", "256", "512"},
               [](auto &s) -> auto & { return s.clock.f100.ahb; }),
        Number("apb1_prescaler", "делитель APB1", {"1", "2", "4", "8", "16"},
               [](auto &s) -> auto & { return s.clock.f100.apb1; }),
        Number("apb2_prescaler", "делитель APB2", {"1", "2", "4", "8", "16"},
               [](auto &s) -> auto & { return s.clock.f100.apb2; }),
        Number("adc_prescaler", "делитель ADC", {"2", "4", "6", "8"},
               [](auto &s) -> auto & { return s.clock.f100.adc; }),
    }});
    tables.push_back({"clock.stm32f103", "схема тактирования STM32F103xx", {
        Bool("hsi_on", "генератор HSI включён", [](auto &s) -> auto & { return s.clock.f103.hsiOn; }),
        Bool("hse_on", "генератор HSE включён", [](auto &s) -> auto & { return s.clock.f103.hseOn; }),
        Word("hse", "кварц HSE", ToolsClock::CrystalItems(ToolsClock::DeviceLine::F103),
             [](auto &s) -> auto & { return s.clock.f103.hse; }),
        Number("hse_divider", "делитель HSE перед PLL (PLLXTPRE)", {"1", "2"},
               [](auto &s) -> auto & { return s.clock.f103.hseHalved; }),
        Choice("pll_source", "источник PLL", {"hsi_div2", "hse"},
               [](auto &s) -> auto & { return s.clock.f103.pllFromHse; }),
        Bool("pll_on", "PLL включён", [](auto &s) -> auto & { return s.clock.f103.pllOn; }),
        Number("pll_multiplier", "множитель PLL",
               {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
               [](auto &s) -> auto & { return s.clock.f103.pllMul; }),
        Number("usb_prescaler", "делитель USB", {"1", "1.5"},
               [](auto &s) -> auto & { return s.clock.f103.usb; }),
        Choice("system_clock", "источник SYSCLK", {"hsi", "hse", "pll"},
               [](auto &s) -> auto & { return s.clock.f103.systemClock; }),
        Number("ahb_prescaler", "делитель AHB", {"1", "2", "4", "8", "16", "64", "128", "256", "512"},
               [](auto &s) -> auto & { return s.clock.f103.ahb; }),
        Number("apb1_prescaler", "делитель APB1", {"1", "2", "4", "8", "16"},
               [](auto &s) -> auto & { return s.clock.f103.apb1; }),
        Number("apb2_prescaler", "делитель APB2", {"1", "2", "4", "8", "16"},
               [](auto &s) -> auto & { return s.clock.f103.apb2; }),
        Number("adc_prescaler", "делитель ADC", {"2", "4", "6", "8"},
               [](auto &s) -> auto & { return s.clock.f103.adc; }),
    }});

    tables.push_back({"usart", "вкладка «USART»", {
        Choice("usart", "модуль", {"USART1", "USART2", "USART3"},
               [](auto &s) -> auto & { return s.usart.usartIndex; }),
        Bool("remap", "выводы USART1 PB6/PB7 («Remap») вместо PA9/PA10",
             [](auto &s) -> auto & { return s.usart.remap; }),
        Text("baud", "скорость обмена в бодах, как введена", kTypedAllowed, TypedText,
             [](auto &s) -> auto & { return s.usart.baudText; }),
        Number("word_length", "бит данных", {"8", "9"},
               [](auto &s) -> auto & { return s.usart.wordLength; }),
        Number("stop_bits", "стоп-битов", {"1", "0.5", "2", "1.5"},
               [](auto &s) -> auto & { return s.usart.stopBits; }),
        Bool("clock_on", "«Тактирование USART»", [](auto &s) -> auto & { return s.usart.clockOn; }),
        Bool("module_on", "«Модуль USART»", [](auto &s) -> auto & { return s.usart.moduleOn; }),
        Bool("transmitter_on", "«Передатчик»", [](auto &s) -> auto & { return s.usart.transmitterOn; }),
        Bool("receiver_on", "«Приемник»", [](auto &s) -> auto & { return s.usart.receiverOn; }),
        Bool("tc_interrupt", "прерывание по завершении передачи (TCIE)",
             [](auto &s) -> auto & { return s.usart.tcInterrupt; }),
        Bool("rxne_interrupt", "прерывание по приёму (RXNEIE)",
             [](auto &s) -> auto & { return s.usart.rxneInterrupt; }),
    }});

    tables.push_back({"dma", "вкладка «DMA1»: канал (с первым запросом его строки) и обмен", {
        Number("channel", "канал DMA1", {"1", "2", "3", "4", "5", "6", "7"},
               [](auto &s) -> auto & { return s.dma.channelIndex; }),
        Text("buffer_size", "размер буфера, как введён", kTypedAllowed, TypedText,
             [](auto &s) -> auto & { return s.dma.options.bufferSize; }),
        Choice("direction", "направление", {"from_peripheral", "from_memory"},
               [](auto &s) -> auto & { return s.dma.options.readFromMemory; }),
        Number("peripheral_size", "размер данных периферии, бит", {"8", "16", "32"},
               [](auto &s) -> auto & { return s.dma.options.peripheralSize; }),
        Bool("peripheral_increment", "инкремент адреса периферии",
             [](auto &s) -> auto & { return s.dma.options.peripheralIncrement; }),
        Number("memory_size", "размер данных памяти, бит", {"8", "16", "32"},
               [](auto &s) -> auto & { return s.dma.options.memorySize; }),
        Bool("memory_increment", "инкремент адреса памяти",
             [](auto &s) -> auto & { return s.dma.options.memoryIncrement; }),
        Bool("circular", "циклический режим", [](auto &s) -> auto & { return s.dma.options.circular; }),
        Choice("priority", "приоритет канала", {"low", "medium", "high", "very_high"},
               [](auto &s) -> auto & { return s.dma.options.priority; }),
        Bool("half_transfer_interrupt", "прерывание «Завершение половины обмена»",
             [](auto &s) -> auto & { return s.dma.options.halfTransferInterrupt; }),
        Bool("transfer_complete_interrupt", "прерывание «Завершение обмена»",
             [](auto &s) -> auto & { return s.dma.options.transferCompleteInterrupt; }),
        Bool("transfer_error_interrupt", "прерывание «Ошибка обмена»",
             [](auto &s) -> auto & { return s.dma.options.transferErrorInterrupt; }),
    }});

    tables.push_back({"rtc", "вкладка «RTC»", {
        Choice("source", "источник RTCCLK", {"lse", "lsi", "hse_div128"},
               [](auto &s) -> auto & { return s.rtc.source; }),
        Choice("hse", "частота HSE для источника HSE/128", {"4MHz", "8MHz", "12MHz", "16MHz"},
               [](auto &s) -> auto & { return s.rtc.hseIndex; }),
        Bool("overflow_interrupt", "прерывание при переполнении счётчика",
             [](auto &s) -> auto & { return s.rtc.overflowInterrupt; }),
        Bool("alarm_interrupt", "прерывание будильника", [](auto &s) -> auto & { return s.rtc.alarmInterrupt; }),
        Bool("second_interrupt", "секундное прерывание", [](auto &s) -> auto & { return s.rtc.secondInterrupt; }),
        Bool("tamper_output_on", "выход TAMPER включён", [](auto &s) -> auto & { return s.rtc.tamperOn; }),
        Choice("tamper_output", "сигнал на выходе TAMPER", {"rtcclk_div64", "second", "alarm"},
               [](auto &s) -> auto & { return s.rtc.tamperOutput; }),
    }});

    tables.push_back({"adc", "вкладка «ADC1»: тактирование и время выборки", {
        Number("clock_mhz", "частота ADCCLK, MHz",
               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"},
               [](auto &s) -> auto & { return s.adc.sampleTime.adcClockIndex; }),
        Bool("temp_sensor_vref", "TSVREFE: датчик температуры и Vref подключены",
             [](auto &s) -> auto & { return s.adc.sampleTime.tempSensorVref; }),
    }});
    {
        std::vector<Key> times;
        for (int i = 0; i < ADC::kChannelCount; ++i)
            times.push_back(Number("channel_" + std::to_string(i),
                                   "время выборки канала " + std::to_string(i),
                                   {ADC::SampleCycles.begin(), ADC::SampleCycles.end()},
                                   [i](auto &s) -> auto & { return s.adc.sampleTime.sampleTimeIndex[i]; }));
        tables.push_back({"adc.sample_time", "время выборки каналов 0 … 17, тактов ADCCLK", times});
    }
    {
        std::vector<Key> injected = {
            Number("conversions", "число преобразований", {"1", "2", "3", "4"},
                   [](auto &s) -> auto & { return s.adc.injected.countIndex; }),
        };
        for (int i = 0; i < 4; ++i)
            injected.push_back(Integer("channel_" + std::to_string(i + 1),
                                       "канал преобразования " + std::to_string(i + 1), 0,
                                       ADC::kChannelCount - 1, [i](auto &s) -> auto & {
                                           return s.adc.injected.channel[i];
                                       }));
        const std::vector<Key> rest = {
            Bool("auto_injection", "JAUTO: автоматический запуск по окончании регулярной группы",
                 [](auto &s) -> auto & { return s.adc.injected.autoInjection; }),
            Bool("interrupt", "JEOCIE: прерывание", [](auto &s) -> auto & { return s.adc.injected.interrupt; }),
            Bool("external_trigger", "JEXTTRIG: внешний запуск",
                 [](auto &s) -> auto & { return s.adc.injected.externalTrigger; }),
            Choice("trigger", "JEXTSEL: источник запуска",
                   {"tim1_trgo", "tim1_cc4", "tim2_trgo", "tim1_cc1", "tim3_cc4", "tim4_trgo",
                    "exti15_tim8_cc4", "jswstart"},
                   [](auto &s) -> auto & { return s.adc.injected.triggerIndex; }),
            Number("timer_clock_mhz", "тактирование таймера запуска, MHz",
                   {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                    "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24"},
                   [](auto &s) -> auto & { return s.adc.injected.timerClockIndex; }),
            Text("timer_period", "период запуска, мкс, как введён", kTypedAllowed, TypedText,
                 [](auto &s) -> auto & { return s.adc.injected.timerPeriod; }),
        };
        injected.insert(injected.end(), rest.begin(), rest.end());
        tables.push_back({"adc.injected", "инжектированная группа", injected});
    }
    tables.push_back({"adc.comparator", "оконный компаратор (аналоговый сторож)", {
        Integer("high", "верхний порог HTR", 0, 4095, [](auto &s) -> auto & { return s.adc.comparator.high; }),
        Integer("low", "нижний порог LTR", 0, 4095, [](auto &s) -> auto & { return s.adc.comparator.low; }),
        Bool("regular", "AWDEN: сторож регулярной группы",
             [](auto &s) -> auto & { return s.adc.comparator.regularWatched; }),
        Bool("injected", "JAWDEN: сторож инжектированной группы",
             [](auto &s) -> auto & { return s.adc.comparator.injectedWatched; }),
        Choice("channels", "AWDSGL: все каналы или один", {"single", "all"},
               [](auto &s) -> auto & { return s.adc.comparator.allChannels; }),
        Text("channel", "канал одиночного режима, как выбран (пусто, если список пуст)",
             kTypedAllowed, TypedText, [](auto &s) -> auto & { return s.adc.comparator.channelText; }),
        Bool("interrupt", "AWDIE: прерывание", [](auto &s) -> auto & { return s.adc.comparator.interrupt; }),
    }});

    tables.push_back({"pinout", "вкладка «Справка»: таблица выводов", {
        Choice("device", "линейка, чья таблица показана", {"STM32F100xx", "STM32F103xx"},
               [](auto &s) -> auto & { return s.help.line; }),
    }});
    return tables;
}

}  // namespace

const std::vector<Table> &Schema()
{
    static const std::vector<Table> tables = BuildSchema();
    return tables;
}

std::string AllowedText(const Key &key)
{
    switch (key.kind) {
    case KeyKind::Bool:
        return "true или false";
    case KeyKind::Integer:
        return "целое число от " + std::to_string(key.minimum) + " до " + std::to_string(key.maximum);
    case KeyKind::Choice: {
        std::string text = key.choices.size() == 1 ? "" : "одно из: ";
        for (std::size_t i = 0; i < key.choices.size(); ++i) {
            if (i) text += ", ";
            text += key.numeric ? key.choices[i] : Quote(key.choices[i]);
        }
        return text;
    }
    case KeyKind::Text:
        return key.allowed;
    }
    return {};
}

std::string ValueText(const Key &key, const Value &value)
{
    switch (key.kind) {
    case KeyKind::Bool:
        return std::get<bool>(value) ? "true" : "false";
    case KeyKind::Integer:
        return std::to_string(std::get<std::int64_t>(value));
    case KeyKind::Choice: {
        const auto index = static_cast<std::size_t>(std::get<std::int64_t>(value));
        const std::string word = index < key.choices.size() ? key.choices[index] : key.choices.front();
        return key.numeric ? word : Quote(word);
    }
    case KeyKind::Text:
        return TomlString(std::get<std::string>(value));
    }
    return {};
}

std::string TomlString(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                static const char hex[] = "0123456789ABCDEF";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

}  // namespace project
