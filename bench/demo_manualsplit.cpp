// Shows the manual split page with a file open, scrolled to its middle line,
// with a point clicked there, for looking at the page (for instance under a
// virtual display, with a screenshot). Quits after the given seconds.
//
//   demo_manualsplit <text file> [seconds, default 10] [wrap]
#include "app/Unit1.h"
#include "text/largetextview.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Answers the open dialog with the file named on the command line.
class DemoDialogs : public corvane::DialogService {
public:
    explicit DemoDialogs(QString file) : file_(std::move(file)) {}
    corvane::Answer message(corvane::MessageForm, const QString &text) override
    {
        qInfo("message: %s", qPrintable(text));
        return corvane::Answer::No;
    }
    void failureReport(const QString &text) override { qWarning("failure: %s", qPrintable(text)); }
    bool execute(corvane::FileDialog &dialog) override
    {
        dialog.fileName = file_;
        dialog.files = QStringList{file_};
        return true;
    }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    void openFolder(const QString &) override {}
    int execModal(QObject &) override { return 0; }

private:
    QString file_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: demo_manualsplit <text file> [seconds]");
        return 1;
    }
    DemoDialogs dialogs(QString::fromLocal8Bit(argv[1]));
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
