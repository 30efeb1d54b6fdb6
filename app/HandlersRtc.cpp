// Handlers of the "RTC" tab.
#include "app/Unit1.h"

void TForm1::GenerateRtcCode() {}
