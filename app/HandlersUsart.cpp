// Handlers of the "USART" tab.
#include "app/Unit1.h"

void TForm1::GenerateUsartCode() {}
