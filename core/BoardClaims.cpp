#include "core/BoardClaims.h"

#include "core/Registry.h"

namespace core {

Claims BoardClaims(const BoardSettings &board, const std::vector<const Peripheral *> &registry)
{
    Claims all;
    for (const Peripheral *peripheral : registry) {
        if (!peripheral->claims) continue;
        for (int i = 0; i < peripheral->instances; ++i)
            if (peripheral->inBoard(board, i)) peripheral->claims(board, i, all);
    }
    return all;
}

Claims BoardClaims(const BoardSettings &board) { return BoardClaims(board, Registry()); }

Help::DeviceLine PinoutLine(const BoardSettings &board)
{
    return board.clock.line == ToolsClock::DeviceLine::F103 ? Help::DeviceLine::F103
                                                             : Help::DeviceLine::F100;
}

gpio::PlanView BoardPlanView(const BoardSettings &board)
{
    return gpio::ViewOf(board.pinPlan, PinoutLine(board), BoardClaims(board).pins, BoardPackage(board));
}

}  // namespace core
