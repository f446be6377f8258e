// The auto-merge page.
#include "app/Unit1.h"
#include "platform/pixelprogressbar.h"

#include <QVBoxLayout>

void TForm1::buildAutoMergePage()
{
    auto *column = new QVBoxLayout(TabSheet5);
    column->addStretch(1);
    ProgressBar2 = new corvane::PixelProgressBar(TabSheet5);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setVisible(false);
    column->addWidget(ProgressBar2);
}
