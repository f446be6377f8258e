// The manual split page.
#include "app/Unit1.h"

void TForm1::buildManualSplitPage() {}

bool TForm1::manualSplitExitGuard() { return true; }
