#include "project/Project.h"

namespace project {

ExportResult ExportBoard(const BoardSettings &, const std::string &)
{
    return {};
}

}  // namespace project
