// The main window's Help and About commands.
#include "app/Unit1.h"
#include "help/Unit3.h"
#include "help/about.h"

void TForm1::BitBtn6Click()
{
    if (Form3)
        dialogs().execModal(*Form3);
}

void TForm1::BitBtn7Click()
{
    dialogs().message(corvane::MessageForm::Information, corvane::aboutText());
}
