// The join-any page.
#include "app/Unit1.h"
#include "platform/pixelprogressbar.h"

#include <QVBoxLayout>

void TForm1::buildJoinAnyPage()
{
    auto *column = new QVBoxLayout(TabSheet3);
    column->addStretch(1);
    ProgressBar1 = new corvane::PixelProgressBar(TabSheet3);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    column->addWidget(ProgressBar1);
}
