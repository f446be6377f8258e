// The text views of the two text pages.
#include "app/Unit1.h"

void TForm1::createTextViews()
{
    NoSourceLoaded = true;
}
