#include "split/Unit5.h"

#include "widgets/progresslinelabel.h"
#include "widgets/widgetfactory.h"
#include "split/busyplacement.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

TForm5::TForm5(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Working..."));
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setFrameShadow(QFrame::Plain);
    Panel1->setLineWidth(1);

    Label1 = corvane::ui::label(Panel1, QStringLiteral("Label1"), QStringLiteral("Please, wait ..."));
    Label1->move(14, 15);

    BitBtn1 = corvane::ui::button(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Cancel"),
                                  QStringLiteral("dialog-cancel"));

    // The progress line under the wait text: the dialog is as wide as a long
    // line needs (never narrower than its 329 pixels) and as much taller.
    ProgressLine = new corvane::ProgressLineLabel(Panel1, QStringLiteral("ProgressLine"), false);
    const QFontMetrics metrics = ProgressLine->fontMetrics();
    const QString longLine =
        QStringLiteral("Part 1492 of 1492 \u00b7 1.373 GB of 2.001 GB \u00b7 20.5 MB/s \u00b7 about 1 h 59 min left");
    const int width = std::max(329, 14 + metrics.horizontalAdvance(longLine) + 14);
    const int lineTop = 40;
    const int height = lineTop + metrics.height() + 8;
    setFixedSize(width, height);
    Panel1->setGeometry(0, 0, width, height);
    BitBtn1->setGeometry(width - 112, 7, 100, 26);
    ProgressLine->setGeometry(14, lineTop, width - 28, metrics.height());
    connect(BitBtn1, &QPushButton::clicked, this, &TForm5::BitBtn1Click);

    FormShow();
}

void TForm5::FormShow() { AbortRequested = false; }

void TForm5::BitBtn1Click() { AbortRequested = true; }

void TForm5::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (!placed_)
            placeOverMainWindow();
        FormShow();
    }
    QDialog::showEvent(event);
}

void TForm5::placeOverMainWindow()
{
    placed_ = true;
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    const QScreen *screen = owner->screen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect();
    move(corvane::centredOver(owner->frameGeometry(), size(), desktop));
}

void TForm5::keyPressEvent(QKeyEvent *event)
{
    // Esc answers the Cancel button instead of closing the dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm5::closeEvent(QCloseEvent *event)
{
    // Closed from the desktop (Alt+F4, the taskbar) while a split runs: that
    // is the user's Cancel. Hiding the dialog would leave the split running
    // with no way to stop it; the split closes the dialog itself.
    if (event->spontaneous() && isVisible()) {
        BitBtn1->click();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
