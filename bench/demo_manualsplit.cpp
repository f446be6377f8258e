// Shows the manual split page with a file open, scrolled to its middle line,
// with a point clicked there, for looking at the page (for instance under a
// virtual display, with a screenshot). Quits after the given seconds.
//
//   demo_manualsplit <text file> [seconds, default 10] [wrap]
#include "answering_dialogs.h"
#include "app/Unit1.h"
#include "manualsplit/largetextview.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: demo_manualsplit <text file> [seconds]");
        return 1;
    }
    corvane::bench::AnsweringDialogs dialogs(QString::fromLocal8Bit(argv[1]));
    TForm1 form(dialogs);
    form.show();
    form.ManualSplitPoints1Click();
    const bool wrap = argc > 3 && QByteArray(argv[3]) == "wrap";
    QTimer::singleShot(300, &form, [&form, wrap] {
        form.activateWindow();
        form.BitBtn1->click();
        form.CheckBox1->setChecked(wrap);
        corvane::LargeTextView *view = form.SynEdit1;
        const int64_t middle = view->lineCount() / 2;
        form.Edit2->setText(QString::number(middle - 1));
        form.BitBtn8->click();
        // A real click a few columns into the middle line.
        if (const std::optional<QPoint> at = view->pointOf({12, middle}))
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *at + QPoint(1, 4));
    });
    QTimer::singleShot(argc > 2 ? QByteArray(argv[2]).toInt() * 1000 : 10000, &app, &QApplication::quit);
    return app.exec();
}
