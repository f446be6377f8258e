// Shows the main window for looking at it (for instance under a virtual
// display with a window manager, with a screenshot): optionally in a dark
// palette, on a chosen page, with a text file open on both text pages and a
// selection in each (and as the first part of a set on the auto-merge page),
// or with a message box over it. Quits after the given
// seconds.
//
//   demo_window [--dark] [--page N] [--file F] [--message TEXT] [--seconds S]
#include "app/Unit1.h"
#include "app/applicationidentity.h"
#include "widgets/qtdialogservice.h"
#include "manualjoin/editorview.h"
#include "manualsplit/largetextview.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>

namespace {

// Answers every file dialog with the file named on the command line; shows
// messages as the program does.
class DemoDialogs : public corvane::QtDialogService {
public:
    explicit DemoDialogs(QString file) : file_(std::move(file)) {}
    bool execute(corvane::FileDialog &dialog) override
    {
        dialog.fileName = file_;
        dialog.files = QStringList{file_};
        return !file_.isEmpty();
    }

private:
    QString file_;
};

// A dark palette as a dark desktop theme gives it.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(90, 160, 240));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    corvane::setUpApplicationIdentity();
    const QStringList args = QApplication::arguments();
    auto option = [&args](const char *name) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    if (args.contains(QStringLiteral("--dark"))) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }
    DemoDialogs dialogs(option("--file"));
    TForm1 form(dialogs);
    form.show();
    const int page = option("--page").toInt();
    const QString message = option("--message");
    QTimer::singleShot(500, &form, [&] {
        form.activateWindow();
        // Each text page is shown while its view gets its text, so that the
        // view has its size when it scrolls to the caret.
        if (!option("--file").isEmpty()) {
            form.ManualSplitPoints1Click();
            form.BitBtn1->click(); // open
            form.SynEdit1->setSelStart({6, 4});
            form.selclick(form.SynEdit1);
            form.ManualJoinTextFiles1Click();
            form.BitBtn30->click(); // add to the end
            form.SynEdit3->setSelection({1, 2}, {10, 3});
            // The file as the first part of a set on the auto-merge page.
            form.AutoMerge1Click();
            form.BitBtn26->click();
        }
        form.PageControl1->setCurrentIndex(page);
        form.PageControl1Change();
        if (page == 2)
            form.SynEdit1->setFocus();
        if (page == 4)
            form.SynEdit3->setFocus();
        if (!message.isEmpty())
            QTimer::singleShot(300, &form, [&] { dialogs.plain(message); });
    });
    const int seconds = option("--seconds").isEmpty() ? 10 : option("--seconds").toInt();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
