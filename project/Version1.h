// Version 1 of the project file: seven tab snapshots side by side, read into the board of
// instances. Its key tables are kept here as that version wrote them, so that the modules'
// own tables can move on.
#pragma once

#include "core/Board.h"
#include "project/TableReading.h"

#include <toml++/toml.h>

#include <vector>

namespace project {

// Reads a version 1 document into `settings`, table by table, as version 1 exported every
// tab: the USART that `[usart] usart` names, the DMA1 channel that `[dma] channel` names, the
// RTC and all three groups of ADC1 each in the board; the clock conditions' baud rate on the
// row of that USART; the diagram's pin of `[ports]` in the pin plan where the package has it
// and the plan does not hold it. What it cannot carry over is a warning naming it.
// `keyLines` as ReadTables gives them, the instance tables' lines also under their version 2
// names ("usart.usart2.baud"), so that what is told later of a setting finds its line.
void ReadVersion1(const toml::table &root, BoardSettings &settings, Findings &errors,
                  std::vector<Finding> &warnings, std::map<std::string, int> &keyLines);

}  // namespace project
