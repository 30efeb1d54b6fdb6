// The RTC diagram.
#include "app/Unit1.h"

#include "app/Diagram.h"

void TForm1::buildRtcTab() {}
