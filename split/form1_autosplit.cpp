// The auto-split page.
#include "app/Unit1.h"
#include "platform/pixelprogressbar.h"

#include <QVBoxLayout>

void TForm1::buildAutoSplitPage()
{
    auto *column = new QVBoxLayout(TabSheet2);
    column->addStretch(1);
    ProgressBar3 = new corvane::PixelProgressBar(TabSheet2);
    ProgressBar3->setObjectName(QStringLiteral("ProgressBar3"));
    ProgressBar3->setVisible(false);
    column->addWidget(ProgressBar3);
}
