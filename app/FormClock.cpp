// The clock diagrams of both device lines.
#include "app/Unit1.h"

#include "app/Diagram.h"

void TForm1::buildClockTab() {}
