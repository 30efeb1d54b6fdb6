// Handlers of the "DMA1" tab.
#include "app/Unit1.h"

void TForm1::SelectDmaRequest() {}
