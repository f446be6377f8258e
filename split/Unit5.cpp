#include "split/Unit5.h"

#include "widgets/widgetfactory.h"
#include "split/busyplacement.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

TForm5::TForm5(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Working..."));
    setFixedSize(329, 44);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setFrameShadow(QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(0, 0, 329, 44);

    Label1 = corvane::ui::label(Panel1, QStringLiteral("Label1"), QStringLiteral("Please, wait ..."));
    Label1->move(14, 15);

    BitBtn1 = corvane::ui::button(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Cancel"),
                                  QStringLiteral("dialog-cancel"));
    BitBtn1->setGeometry(217, 7, 100, 26);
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
