// The DMA1 diagram.
#include "app/Unit1.h"

#include "app/Diagram.h"

void TForm1::buildDmaTab() {}
