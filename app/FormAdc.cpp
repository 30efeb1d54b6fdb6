// The ADC1 sub-tab diagrams.
#include "app/Unit1.h"

#include "app/Diagram.h"

void TForm1::buildAdcTab() {}
