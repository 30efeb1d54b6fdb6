// The pin diagram of the "Порты" tab.
#include "app/Unit1.h"

#include "app/Diagram.h"

void TForm1::buildPortsTab() {}
