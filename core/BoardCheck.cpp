#include "core/BoardCheck.h"

#include "core/BoardClaims.h"
#include "core/Registry.h"

#include <algorithm>
#include <map>

namespace core {

namespace {

Verdict errorOf(std::string text, std::string peripheral, int instance, std::string setting)
{
    return {Verdict::Severity::Error, std::move(text), std::move(peripheral), instance,
            std::move(setting)};
}

// The instance a DMA request comes from: "USART2_TX" from USART2 of the usart descriptor,
// "ADC1" from ADC1's regular group. Null for a request of a peripheral the board has no
// descriptor for (the timers, SPI, I2C).
struct RequestOwner {
    const char *peripheral;
    int instance;
    const char *name;
};
bool requestOwner(const std::string &request, RequestOwner &owner)
{
    static const RequestOwner usarts[] = {{"usart", 0, "USART1"}, {"usart", 1, "USART2"},
                                          {"usart", 2, "USART3"}};
    for (const RequestOwner &u : usarts)
        if (request.rfind(std::string(u.name) + "_", 0) == 0) {
            owner = u;
            return true;
        }
    if (request == "ADC1") {
        owner = {"adc", 0, "ADC1"};
        return true;
    }
    return false;
}

using Registered = std::vector<const Peripheral *>;

// Whether the instance a request comes from is in the board; for ADC1, its regular group,
// the one that asks DMA1 for its results. A peripheral the registry lacks has no instance
// out of the board.
bool ownerInBoard(const BoardSettings &board, const RequestOwner &owner, const Registered &registry)
{
    if (std::string(owner.peripheral) == "adc") return board.adcInBoard.regular;
    for (const Peripheral *p : registry)
        if (p->id == owner.peripheral)
            return owner.instance < p->instances && p->inBoard(board, owner.instance);
    return true;
}

std::string channelName(int channel) { return "канал " + std::to_string(channel) + " DMA1"; }

// Two requests on one channel, and a channel that serves an instance out of the board.
void checkDma(const BoardSettings &board, const Claims &claims, const Registered &registry,
              std::vector<Verdict> &out)
{
    std::map<int, std::vector<const DmaClaim *>> byChannel;
    for (const DmaClaim &claim : claims.dma) byChannel[claim.channel].push_back(&claim);
    for (const auto &[channel, on] : byChannel) {
        const std::string dmaKey = "dma.channel" + std::to_string(channel);
        // Two claims of one request are one setting (ADC1's regular group and channel 1's own).
        std::vector<const DmaClaim *> requests;
        for (const DmaClaim *claim : on)
            if (std::none_of(requests.begin(), requests.end(),
                             [&](const DmaClaim *r) { return r->request == claim->request; }))
                requests.push_back(claim);
        for (std::size_t i = 1; i < requests.size(); ++i)
            out.push_back(errorOf(channelName(channel) + " занят двумя запросами: " +
                                      requests[0]->request + " от " + requests[0]->owner + " и " +
                                      requests[i]->request + " от " + requests[i]->owner,
                                  "dma", channel - 1, dmaKey + ".in_board"));
        for (const DmaClaim *claim : requests) {
            RequestOwner owner;
            if (!requestOwner(claim->request, owner) || ownerInBoard(board, owner, registry)) continue;
            const std::string whom = std::string(owner.peripheral) == "adc"
                                         ? std::string("регулярная группа ADC1")
                                         : std::string(owner.name);
            out.push_back(errorOf(channelName(channel) + " обслуживает запрос " + claim->request +
                                      ", а " + whom + " не в проекте",
                                  "dma", channel - 1, dmaKey + ".in_board"));
        }
    }
}

// Two claims on one pin that cannot share it, and a pin the package does not have, as the
// pin plan judges them. ADC1's own check tells a channel whose pin the package lacks.
void checkPins(const BoardSettings &board, const Claims &claims, std::vector<Verdict> &out)
{
    const gpio::PlanView view = gpio::ViewOf(board.pinPlan, PinoutLine(board), claims.pins);
    for (const std::string &problem : view.problems) {
        if (problem.find("ADC1 IN") != std::string::npos &&
            problem.find("такого вывода нет") != std::string::npos)
            continue;
        std::string setting;
        gpio::PinId at;
        if (gpio::ParsePinName(problem.substr(0, problem.find(':')), at)) {
            const auto &pins = board.pinPlan.pins;
            for (std::size_t i = 0; i < pins.size(); ++i)
                if (pins[i].at == at) setting = "ports.plan[" + std::to_string(i) + "].pin";
        }
        out.push_back(errorOf(problem, "ports", 0, setting));
    }
}

}  // namespace

std::vector<Verdict> CheckBoard(const BoardSettings &board) { return CheckBoard(board, Registry()); }

std::vector<Verdict> CheckBoard(const BoardSettings &board, const std::vector<const Peripheral *> &registry)
{
    std::vector<Verdict> verdicts;
    for (const Peripheral *p : registry)
        if (p->checks) p->checks(board, verdicts);
    const Claims claims = BoardClaims(board, registry);
    checkPins(board, claims, verdicts);
    checkDma(board, claims, registry, verdicts);
    std::stable_partition(verdicts.begin(), verdicts.end(), [](const Verdict &v) {
        return v.severity == Verdict::Severity::Error;
    });
    return verdicts;
}

int CountOf(const std::vector<Verdict> &verdicts, Verdict::Severity severity)
{
    return static_cast<int>(std::count_if(verdicts.begin(), verdicts.end(),
                                          [&](const Verdict &v) { return v.severity == severity; }));
}

std::string Counted(int n, const char *one, const char *few, const char *many)
{
    const int lastTwo = n % 100, last = n % 10;
    const char *noun = (lastTwo >= 11 && lastTwo <= 14) ? many
                       : last == 1                      ? one
                       : (last >= 2 && last <= 4)       ? few
                                                        : many;
    return std::to_string(n) + " " + noun;
}

std::string CheckSummary(const std::vector<Verdict> &verdicts)
{
    const int errors = CountOf(verdicts, Verdict::Severity::Error);
    const int warnings = CountOf(verdicts, Verdict::Severity::Warning);
    if (errors == 0 && warnings == 0) return "Проверка: замечаний нет";
    std::string text = "Проверка: ";
    if (errors > 0) text += Counted(errors, "ошибка", "ошибки", "ошибок");
    if (errors > 0 && warnings > 0) text += ", ";
    if (warnings > 0) text += Counted(warnings, "предупреждение", "предупреждения", "предупреждений");
    return text;
}

const char *SeverityWord(Verdict::Severity severity)
{
    return severity == Verdict::Severity::Error ? "ошибка" : "предупреждение";
}

}  // namespace core
