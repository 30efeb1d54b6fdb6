#include "core/BoardClaims.h"

#include "core/Registry.h"

namespace core {

Claims BoardClaims(const BoardSettings &board)
{
    Claims all;
    for (const Peripheral *p : Registry()) {
        if (!p->claims || !p->inBoard) continue;
        for (int i = 0; i < p->instances; ++i)
            if (p->inBoard(board, i)) p->claims(board, i, all);
    }
    return all;
}

}  // namespace core
