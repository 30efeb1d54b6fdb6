#include "adc/Regular.h"

#include "adc/AdcTab.h"

#include "core/FieldCaption.h"
#include "core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace ADC {

namespace {

const char *const kSeparator =
    "//********************************************************************************";
const std::string kBody = "  ";
constexpr std::size_t kCommentColumn = 51;  // where the comments of ADC1 lines start
constexpr std::size_t kBannerWidth = 80;    // a banner line before its closing "//"

using Lines = std::vector<std::string>;

void append(Lines &out, const Lines &lines) { out.insert(out.end(), lines.begin(), lines.end()); }

// A statement and its comment in the comment column (one blank at least between them).
std::string commented(const std::string &code, const std::string &comment)
{
    const std::size_t width = Numbers::CharCount(code);
    return code + std::string(width < kCommentColumn ? kCommentColumn - width : 1, ' ') + comment;
}

// A header line of a function banner, closed by "//" in the banner's last column.
std::string banner(const std::string &text)
{
    const std::size_t width = Numbers::CharCount(text);
    return text + std::string(width < kBannerWidth ? kBannerWidth - width : 1, ' ') + "//";
}

void functionHead(Lines &out, std::initializer_list<std::string> header, const std::string &signature)
{
    out.push_back(kSeparator);
    for (const std::string &line : header) out.push_back(banner(line));
    out.push_back(kSeparator);
    out.push_back(signature);
    out.push_back("{");
}

// The body of a function, each line indented by two blanks (as the DMA code's lines are).
void body(Lines &out, const Lines &lines)
{
    for (const std::string &line : lines) out.push_back(kBody + line);
}

// "1 преобразование", "3 преобразования", "16 преобразований".
std::string conversions(int n)
{
    const int lastTwo = n % 100, last = n % 10;
    const char *word = "преобразований";
    if (!(lastTwo >= 11 && lastTwo <= 14)) {
        if (last == 1) word = "преобразование";
        else if (last >= 2 && last <= 4) word = "преобразования";
    }
    return std::to_string(n) + " " + word;
}

const char *inputOf(int channel)
{
    static const char *const kInputs[kChannelCount] = {
        "PA0", "PA1", "PA2", "PA3", "PA4", "PA5", "PA6", "PA7", "PB0",
        "PB1", "PC0", "PC1", "PC2", "PC3", "PC4", "PC5", "термодатчик", "Vref+"};
    return kInputs[channel];
}

bool internal(int channel) { return channel == 16 || channel == 17; }

// Conversion k (1-based) of the sequence: its register and the shift of its SQk field.
struct SequenceField {
    const char *reg;
    int shift;
};
SequenceField sequenceField(int k)
{
    if (k <= 6) return {"SQR3", 5 * (k - 1)};
    if (k <= 12) return {"SQR2", 5 * (k - 7)};
    return {"SQR1", 5 * (k - 13)};
}

long double channelTime(const SampleTimeForm &times, int channel)
{
    return TimeOf(SampleCyclesOf(times.sampleTimeIndex[channel]), times.adcClockIndex + 1);
}

std::string extselBits(int extsel) { return FieldCaption::Binary(static_cast<unsigned>(extsel), 3); }

const RegularTrigger &triggerOf(const RegularForm &form) { return RegularTriggers[form.trigger]; }
bool softwareStart(const RegularForm &form) { return triggerOf(form).extsel == 7; }
bool adcInterrupt(const RegularForm &form) { return form.interrupt && !form.dma; }
// Without DMA and interrupt the results are read by ADC1_Read; a software-started single
// conversion is started there, not at the end of the set-up.
bool readFunction(const RegularForm &form) { return !form.interrupt && !form.dma; }

// The pieces of the regular group's code; ADC1_RegularInit and ADC1_Init put them in place.
struct RegularParts {
    Lines declarations;  // the buffer or the result variable, before the function
    std::string object, prototype;  // its name and its extern form
    Lines control;       // the sequence and the group's bits of CR1 and CR2
    Lines dma;           // DMA1 channel 1 and the DMA request, after the calibration
    Lines start;
    bool internalChannel = false;
};

RegularParts regularParts(const RegularForm &form)
{
    RegularParts parts;
    const std::vector<int> sequence = RegularSequence(form);
    parts.internalChannel = std::any_of(sequence.begin(), sequence.end(), internal);
    const RegularTrigger &trigger = triggerOf(form);

    if (form.dma) {  // DMA1 writes it behind the compiler's back
        parts.object = DMA::kAdcBuffer;
        parts.prototype = "volatile uint16_t " + parts.object + "[" + std::to_string(form.count) + "]";
        parts.declarations.push_back(
            commented(parts.prototype + ";", "//результаты преобразований в порядке последовательности"));
    } else if (form.interrupt) {
        parts.object = "AdcResult";
        parts.prototype = "volatile uint16_t AdcResult";
        parts.declarations.push_back(commented(parts.prototype + ";", "//результат последнего преобразования"));
    }

    Lines &c = parts.control;
    c.push_back("//Задание номеров каналов регулярной группы");
    c.push_back(commented("ADC1->SQR1   =   " +
                              (form.count > 1 ? std::to_string(form.count - 1) + "<<20;" : std::string("0;")),
                          "//в регулярной группе " + conversions(form.count)));
    c.push_back(commented("ADC1->SQR2   =   0;", "//предочистка регистров последовательности"));
    c.push_back(commented("ADC1->SQR3   =   0;", "//"));
    for (int k = 1; k <= form.count; ++k) {
        const SequenceField field = sequenceField(k);
        const std::string channel = std::to_string(form.channel[k - 1]);
        c.push_back(commented("ADC1->" + std::string(field.reg) + "  |=   " + channel + "<<" +
                                  std::to_string(field.shift) + ";",
                              "//преобразование " + std::to_string(k) + " - канал " + channel));
    }
    if (form.count > 1)
        c.push_back(commented("ADC1->CR1   |=   ADC_CR1_SCAN;",
                              "//режим сканирования: все преобразования группы"));
    if (DiscontinuousTaken(form)) {
        c.push_back(commented("ADC1->CR1   |=   ADC_CR1_DISCEN;", "//прерывистый режим"));
        c.push_back(commented("ADC1->CR1   |=   " + std::to_string(form.discontinuousCount - 1) + "<<13;",
                              "//преобразований за один запуск: " +
                                  std::to_string(form.discontinuousCount) + " (DISCNUM)"));
    }
    if (adcInterrupt(form))
        c.push_back(commented("ADC1->CR1   |=   ADC_CR1_EOCIE;",
                              "//разрешить прерывание по окончанию преобраз."));
    if (form.continuous)
        c.push_back(commented("ADC1->CR2   |=   ADC_CR2_CONT;", "//непрерывный режим"));
    if (form.leftAligned)
        c.push_back(commented("ADC1->CR2   |=   ADC_CR2_ALIGN;", "//выравнивание результата влево"));
    c.push_back(commented("ADC1->CR2   |=   " + std::to_string(trigger.extsel) + "<<17;",
                          std::string("//источник запуска - ") + trigger.text));
    c.push_back(commented("ADC1->CR2   |=   ADC_CR2_EXTTRIG;", "//разрешить запуск по событию"));

    if (const std::optional<DMA::DmaOptions> options = RegularDmaOptions(form)) {
        parts.dma.push_back(" ");
        parts.dma.push_back("//Канал 1 DMA1: результаты преобразований в буфер " +
                            std::string(DMA::kAdcBuffer));
        // The set-up switches the channel off before its addresses and count.
        append(parts.dma, DMA::Adc1ChannelSetup(*options));
        parts.dma.push_back(DMA::EnableLine("1"));
        parts.dma.push_back(DMA::kAdcDmaRequestLine);
    }

    if (!softwareStart(form))
        parts.start.push_back(std::string("//преобразования запускает событие ") + trigger.text);
    else if (readFunction(form) && !form.continuous)
        parts.start.push_back("//преобразование запускает функция ADC1_Read");
    else
        parts.start.push_back(
            commented("ADC1->CR2   |=   ADC_CR2_SWSTART;", "//программный запуск преобраз."));
    return parts;
}

// Each used channel's sampling time in one store, whatever the register held before.
Lines samplingLines(const std::vector<int> &channels, const SampleTimeForm &times,
                    const std::string &separator)
{
    Lines out;
    out.push_back("//Время выборки каналов группы");
    for (int c = 0; c < kChannelCount; ++c) {
        if (std::find(channels.begin(), channels.end(), c) == channels.end()) continue;
        const std::string reg = c < 10 ? "SMPR2" : "SMPR1";
        std::string field = "(";  // appended piece by piece: GCC 12 misreads "(" + text
        field += std::to_string(c < 10 ? c : c - 10);
        field += "*3)";
        const std::string code = std::to_string(times.sampleTimeIndex[c]);
        const std::string name =
            internal(c) ? std::to_string(c) + " (" + inputOf(c) + ")" : std::to_string(c);
        out.push_back("ADC1->" + reg + "  =  (ADC1->" + reg + " & ~(7UL<<" + field + ")) | (" +
                      code + "UL<<" + field + ");  //канал " + name + ", время преобразования " +
                      TimeText(channelTime(times, c), separator) + " мкс");
    }
    return out;
}

Lines tsvrefeLines()
{
    return {commented("ADC1->CR2   |=   ADC_CR2_TSVREFE;",
                      "//подключить термодатчик и Vref+ (каналы 16 и 17)")};
}

Lines powerOnLines()
{
    Lines out = {" ", "//Включение модуля и выполнение калибровки", kAdonLine,
                 commented("for(volatile uint32_t i = 0; i < 100; i++){};",
                           "//ожидание стабилизации АЦП (tSTAB)")};
    append(out, CalibrationLines());
    return out;
}

AdcIrqBranch endOfConversionBranch()
{
    return {"EOC", "//причина прерывания - окончание преобразования регулярной группы",
            {"AdcResult = ADC1->DR;        //чтение результата сбрасывает флаг EOC",
             "//выполняем какие-то действия"}};
}

void addDmaHandler(core::CodeUnits &units, const RegularForm &form)
{
    units.add(core::CodeUnit::Kind::Text).lines = {"  "};
    core::CodeUnit &handler = units.add(core::CodeUnit::Kind::Handler, "DMA1_Channel1_IRQHandler");
    Lines &out = handler.lines;
    functionHead(out, {"//Function: обработчик прерывания канала 1 DMA1 (результаты АЦП1)"},
                 "void DMA1_Channel1_IRQHandler (void)");
    handler.bodyBegin = out.size();
    const std::string buffer = DMA::kAdcBuffer;
    body(out, {"//причина прерывания - результаты всех преобразований в буфере",
               "if(DMA1->ISR & DMA_ISR_TCIF1)", "{",
               kBody + commented("DMA1->IFCR   =   DMA_IFCR_CTCIF1;", "//сбросить флаг (обязательно!!!)"),
               kBody + "//результаты в " + buffer + "[0]..." + buffer + "[" +
                   std::to_string(form.count - 1) + "] в порядке преобразований",
               "}"});
    handler.bodyEnd = out.size();
    out.push_back("}");
}

void addReadFunction(core::CodeUnits &units, const RegularForm &form)
{
    units.add(core::CodeUnit::Kind::Text).lines = {"  "};
    core::CodeUnit &read = units.add(core::CodeUnit::Kind::Function, "ADC1_Read");
    read.prototype = "uint16_t ADC1_Read(void)";
    Lines &out = read.lines;
    functionHead(out,
                 {"//Function: чтение результата преобразования регулярной группы",
                  "//Result  : результат последнего преобразования (ADC1->DR)"},
                 "uint16_t ADC1_Read(void)");
    Lines inside;
    if (softwareStart(form) && !form.continuous)
        inside.push_back(commented("ADC1->CR2   |=   ADC_CR2_SWSTART;", "//программный запуск преобраз."));
    inside.push_back(commented("while(!(ADC1->SR & ADC_SR_EOC)){};", "//ждем окончания преобразования"));
    inside.push_back(commented("return (uint16_t)ADC1->DR;", "//чтение результата сбрасывает флаг EOC"));
    body(out, inside);
    out.push_back("}");
}

// The buffer or the result variable the group's code declares, before its function.
void addDeclaration(core::CodeUnits &units, const RegularParts &parts)
{
    if (parts.declarations.empty()) return;
    core::CodeUnit &declaration = units.add(core::CodeUnit::Kind::Declaration, parts.object);
    declaration.lines = parts.declarations;
    declaration.prototype = parts.prototype;
}

// The set-up function: its banner, its head and its body.
void addSetup(core::CodeUnits &units, const std::string &name, const std::string &purpose,
              const Lines &inside)
{
    core::CodeUnit &setup = units.add(core::CodeUnit::Kind::Function, name);
    setup.prototype = "void " + name + "(void)";
    setup.setup = true;
    setup.needs = {core::kSystemClock};  // ADCCLK comes from PCLK2
    functionHead(setup.lines, {"//Function: " + purpose}, setup.prototype);
    body(setup.lines, inside);
    setup.lines.push_back("}");
}

// What follows the set-up function: the handlers of the chosen interrupts, or ADC1_Read
// (`regular`: the regular group's, when it is set up).
void addAfterFunction(core::CodeUnits &units, const RegularForm &form, bool regular,
                      std::vector<AdcIrqBranch> adcBranches, const core::CodeContext &context)
{
    if (regular && adcInterrupt(form)) adcBranches.insert(adcBranches.begin(), endOfConversionBranch());
    if (!adcBranches.empty()) AddAdcIrqHandler(units, context, adcBranches);
    if (regular && form.dma && form.interrupt) addDmaHandler(units, form);
    if (regular && readFunction(form)) addReadFunction(units, form);
}

}  // namespace

std::string ChannelText(int channel)
{
    return "Канал " + std::to_string(channel) + " (" + inputOf(channel) + ")";
}

bool DiscontinuousTaken(const RegularForm &form) { return form.discontinuous && !form.continuous; }

std::vector<int> RegularSequence(const RegularForm &form)
{
    return std::vector<int>(form.channel.begin(), form.channel.begin() + form.count);
}

RegularView ShowRegular(const RegularForm &form, const SampleTimeForm &times,
                        const std::string &separator)
{
    RegularView view;
    using FieldCaption::Binary;
    view.length = "L[3:0] = " + Binary(static_cast<unsigned>(form.count - 1), 4);
    for (int k = 1; k <= kRegularLength; ++k) {
        const int channel = form.channel[k - 1];
        const std::string name = "SQ" + std::to_string(k);
        view.sequence[k - 1] = name + "[4:0] = " + Binary(static_cast<unsigned>(channel), 5);
        const long double time = channelTime(times, channel);
        view.time[k - 1] = TimeText(time, separator);
        const SequenceField field = sequenceField(k);
        view.channelTip[k - 1] =
            "Преобразование " + std::to_string(k) + ": " +
            FieldCaption::Tip(std::string("ADC_") + field.reg, field.shift + 4, field.shift, name,
                              Binary(static_cast<unsigned>(channel), 5),
                              ChannelText(channel)) +
            "\nвремя преобразования при ADCCLK " + std::to_string(times.adcClockIndex + 1) +
            " MHz: " + view.time[k - 1] + " мкс (выборка " +
            Numbers::FormatGeneral(SampleCyclesOf(times.sampleTimeIndex[channel]), separator) +
            " такта)";
    }
    view.scan = BitIndicator("SCAN", form.count > 1);
    view.discen = BitIndicator("DISCEN", DiscontinuousTaken(form));
    view.discnum = "DISCNUM[2:0] = " +
                   Binary(DiscontinuousTaken(form) ? static_cast<unsigned>(form.discontinuousCount - 1) : 0u, 3);
    view.eocie = BitIndicator("EOCIE", adcInterrupt(form));
    view.cont = BitIndicator("CONT", form.continuous);
    view.align = BitIndicator("ALIGN", form.leftAligned);
    view.extsel = "EXTSEL[2:0] = " + extselBits(triggerOf(form).extsel);
    view.dma = BitIndicator("DMA", form.dma);
    const std::vector<int> sequence = RegularSequence(form);
    view.tsvrefeShown = std::any_of(sequence.begin(), sequence.end(), internal);
    view.tsvrefe = BitIndicator("TSVREFE", view.tsvrefeShown);
    view.discontinuousEnabled = !form.continuous;
    return view;
}

std::optional<DMA::DmaOptions> RegularDmaOptions(const RegularForm &form)
{
    if (!form.dma) return std::nullopt;
    DMA::DmaOptions o;
    o.bufferSize = std::to_string(form.count);
    o.peripheralSize = 1;  // 16 bits: the result half of ADC1->DR
    o.peripheralIncrement = false;
    o.memorySize = 1;
    o.memoryIncrement = true;
    o.readFromMemory = false;
    o.priority = 0;
    o.circular = form.continuous;
    o.transferCompleteInterrupt = form.interrupt;
    return o;
}

core::CodeUnits RegularCode(const RegularForm &form, const SampleTimeForm &times,
                            const core::CodeContext &context)
{
    const RegularParts parts = regularParts(form);
    const std::vector<int> channels = RegularSequence(form);
    const Lines analog = AnalogInputLines(channels);

    Lines inside = {"//Тактирование АЦП и портов", kAdcClockLine};
    append(inside, PortClockLines(channels));
    if (!analog.empty()) {
        inside.push_back("//Настройка портов для ввода аналогового сигнала");
        append(inside, analog);
    }
    inside.push_back("//Настройка управляющих регистров");
    append(inside, ControlRegisterClearLines());
    if (parts.internalChannel) append(inside, tsvrefeLines());
    append(inside, samplingLines(channels, times, context.separator));
    append(inside, parts.control);
    append(inside, powerOnLines());
    append(inside, parts.dma);
    inside.push_back(" ");
    if (adcInterrupt(form)) inside.push_back(AdcInterruptLine(context));
    append(inside, parts.start);

    core::CodeUnits units;
    addDeclaration(units, parts);
    addSetup(units, "ADC1_RegularInit", "инициализация регулярной группы АЦП1", inside);
    addAfterFunction(units, form, true, {}, context);
    return units;
}

const char *const kNoGroupInBoard =
    "//ни одна группа АЦП1 не отмечена \"В проекте\": ADC1_Init не нужна";

core::CodeUnits AdcInitCode(const AdcSettings &s, const AdcInBoard &in, const core::CodeContext &context)
{
    if (!in.any()) return {};
    SampleTimeForm times = FormOf(s.sampleTime);
    const RegularParts regular = regularParts(s.regular);
    const InjectedParts injected = InjectedCodeParts(s.injected);
    std::vector<int> channels;
    if (in.regular) channels = RegularSequence(s.regular);
    if (in.injected) channels.insert(channels.end(), injected.channels.begin(), injected.channels.end());
    const Lines analog = AnalogInputLines(channels);
    const bool internalChannel = std::any_of(channels.begin(), channels.end(), internal);

    Lines inside = AdcClockLines(times);
    append(inside, PortClockLines(channels));
    if (!analog.empty()) {
        inside.push_back("//Настройка портов для ввода аналогового сигнала");
        append(inside, analog);
    }
    append(inside, SampleTimeRegisterLines(times, context.separator));
    inside.push_back("//Настройка управляющих регистров");
    append(inside, ControlRegisterClearLines());
    if (internalChannel) append(inside, tsvrefeLines());
    if (in.regular) append(inside, regular.control);
    if (in.injected) {
        inside.push_back("//Инжектированная группа");
        append(inside, injected.sequence);
        // One SCAN line for both groups.
        if (!in.regular || s.regular.count == 1) append(inside, injected.scan);
        append(inside, injected.control);
    }
    if (in.comparator) append(inside, ComparatorRegisterLines(s.comparator));
    append(inside, powerOnLines());
    if (in.regular) append(inside, regular.dma);
    inside.push_back(" ");
    const bool anyAdcInterrupt = (in.regular && adcInterrupt(s.regular)) ||
                                 (in.injected && s.injected.interrupt) ||
                                 (in.comparator && s.comparator.interrupt);
    if (anyAdcInterrupt) inside.push_back(AdcInterruptLine(context));
    if (in.regular) append(inside, regular.start);
    if (in.injected) append(inside, injected.start);

    std::vector<AdcIrqBranch> branches;
    if (in.injected && s.injected.interrupt) branches.push_back(FlagBranch(kJeocFlag, kJeocCause));
    if (in.comparator && s.comparator.interrupt) branches.push_back(FlagBranch(kAwdFlag, kAwdCause));

    // The banner names the groups it sets up when not all of them.
    std::string purpose = "инициализация АЦП1 (все подвкладки вкладки ADC1)";
    if (!(in.regular && in.injected && in.comparator)) {
        std::string groups;
        const auto add = [&groups](bool taken, const char *group) {
            if (!taken) return;
            if (!groups.empty()) groups += ", ";
            groups += group;
        };
        add(in.regular, "регулярная группа");
        add(in.injected, "инжектированная группа");
        add(in.comparator, "оконный компаратор");
        purpose = "инициализация АЦП1 (" + groups + ")";
    }

    core::CodeUnits units;
    if (in.regular) addDeclaration(units, regular);
    addSetup(units, "ADC1_Init", purpose, inside);
    addAfterFunction(units, s.regular, in.regular, branches, context);
    return units;
}

ClockSourceNote AdcClockSource(const SampleTimeForm &times, const core::CodeContext &context)
{
    const bool f103 = context.f103();
    const std::string &clockTabAdcClk = f103 ? context.clocks.adcF103 : context.clocks.adcF100;
    const long double exact = f103 ? context.clocks.f103.adcClk : context.clocks.f100.adcClk;
    ClockSourceNote note;
    const int chosen = times.adcClockIndex + 1;
    note.text = "Время преобразования рассчитано при ADCCLK = " + std::to_string(chosen) +
                " MHz (подвкладка \"Время преобразования\");\nвкладка \"Тактирование\" дает ADCCLK = " +
                clockTabAdcClk;
    // The exact clock, not its caption; what the arithmetic of the clock chain leaves below
    // a nanohertz is no difference.
    const bool same = std::fabs(exact - chosen) < 1e-9L;
    if (!same) {
        note.text += ": частоты различаются";
        note.red = true;
    }
    return note;
}

}  // namespace ADC
