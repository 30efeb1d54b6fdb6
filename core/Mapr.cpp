#include "core/Mapr.h"

#include <algorithm>
#include <utility>

namespace core {

namespace {

std::string Commented(const std::string &statement, const std::string &comment, std::size_t column)
{
    const std::size_t width = std::max(column, statement.size() + 1);
    return statement + std::string(width - statement.size(), ' ') + "//" + comment;
}

}  // namespace

Lines MaprStore(const std::vector<Remap> &remaps, gpio::DebugPort port, std::size_t commentColumn)
{
    std::string mask = "AFIO_MAPR_SWJ_CFG";
    for (const Remap &remap : remaps) mask += " | " + remap.field;
    if (!remaps.empty()) mask = "(" + mask + ")";
    std::vector<std::pair<std::string, std::string>> terms = {
        {"(AFIO->MAPR & ~" + mask + ")", port == gpio::DebugPort::SwdJtag
                                             ? "SWJ_CFG не читается: пишется 000, как после сброса"
                                             : "SWJ_CFG не читается: поле пишется целиком"}};
    for (const Remap &remap : remaps) terms.push_back({remap.value, remap.comment});
    if (port == gpio::DebugPort::SwdOnly)
        terms.push_back({"AFIO_MAPR_SWJ_CFG_JTAGDISABLE", "только SWD: PA15, PB3, PB4 свободны"});
    if (port == gpio::DebugPort::Off)
        terms.push_back({"AFIO_MAPR_SWJ_CFG_DISABLE", "без отладки: PA13, PA14, PA15, PB3, PB4 свободны"});
    Lines out;
    for (std::size_t i = 0; i < terms.size(); ++i)
        out.push_back(Commented((i == 0 ? "AFIO->MAPR = " : "           | ") + terms[i].first +
                                    (i + 1 == terms.size() ? ";" : ""),
                                terms[i].second, commentColumn));
    return out;
}

}  // namespace core
