// The manual join page.
#include "app/Unit1.h"

void TForm1::buildManualJoinPage() {}
