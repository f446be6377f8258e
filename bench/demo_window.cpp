// Shows the main window for looking at it (for instance under a virtual
// display with a window manager, with a screenshot): optionally in a dark
// palette, on a chosen page, with a text file open on both text pages and a
// selection in each (and as the first part of a set on the auto-merge page),
// or with a message box over it. Quits after the given
// seconds.
//
// With --run it starts a run as soon as it is up, every question answered
// Yes: a split of the file into parts of --part bytes (K, M or G), a join
// of --sources (comma-separated) into --target on the join-any page, or a
// merge of the set whose first part is the file. With --slow-after (where
// the tests are built) the run writes at 2 MiB/s after that many bytes, so
// that it can be looked at while it runs.
//
//   demo_window [--dark] [--page N] [--file F] [--message TEXT] [--seconds S]
//               [--run split|join|merge] [--part SIZE] [--sources A,B,...] [--target F]
//               [--slow-after SIZE]
#include "app/Unit1.h"
#include "app/applicationidentity.h"
#include "widgets/darkpalette.h"
#include "widgets/qtdialogservice.h"
#include "manualjoin/editorview.h"
#include "manualsplit/largetextview.h"
#include "slowtarget.h"
#include "split/Unit5.h"

#include <QComboBox>
#include <QLineEdit>

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>

namespace {

// Answers every file dialog with the file named on the command line; shows
// messages as the program does.
// A run started with --run answers every question Yes and saves into the
// target named.
class DemoDialogs : public corvane::QtDialogService {
public:
    DemoDialogs(QString file, QStringList sources, QString target, bool answerYes)
        : file_(std::move(file)), sources_(std::move(sources)), target_(std::move(target)), answerYes_(answerYes)
    {
    }
    bool execute(corvane::FileDialog &dialog) override
    {
        const bool save = dialog.kind == corvane::FileDialog::Kind::Save && !target_.isEmpty();
        dialog.fileName = save ? target_ : file_;
        dialog.files = save || sources_.isEmpty() ? QStringList{dialog.fileName} : sources_;
        return !dialog.fileName.isEmpty();
    }
    corvane::Answer showMessage(corvane::MessageForm form, const QString &text,
                                corvane::DefaultButton defaultButton) override
    {
        if (answerYes_ && (form == corvane::MessageForm::Confirmation || form == corvane::MessageForm::Warning))
            return corvane::Answer::Yes;
        return QtDialogService::showMessage(form, text, defaultButton);
    }

private:
    QString file_;
    QStringList sources_;
    QString target_;
    bool answerYes_;
};

// Starts the run named by --run on its page.
void startRun(TForm1 &form, const QString &run, const QString &partSize)
{
    if (run == QLatin1String("split")) {
        form.Autosplit1Click();
        form.BitBtn3->click();
        form.ComboBox1->setCurrentIndex(0); // Bytes
        form.InBytes->setText(QString::number(parseByteSize(partSize).value_or(int64_t(1) << 20)));
        form.BitBtn4->click();
    } else if (run == QLatin1String("join")) {
        form.JoinAnyFiles1Click();
        form.BitBtn19->click();
        form.BitBtn21->click();
        form.BitBtn20->click();
    } else if (run == QLatin1String("merge")) {
        form.AutoMerge1Click();
        form.BitBtn26->click();
        form.BitBtn27->click();
    }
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
        QApplication::setPalette(corvane::ui::darkPalette());
    }
    QStringList sizeArgs = args;
    const std::optional<int64_t> slowAfter = takeSizeOption(sizeArgs, QStringLiteral("--slow-after"));
    if (slowAfter)
        planTarget(*slowAfter);
    const QString run = option("--run");
    const QString sources = option("--sources");
    DemoDialogs dialogs(option("--file"), sources.isEmpty() ? QStringList() : sources.split(QLatin1Char(',')),
                        option("--target"), !run.isEmpty());
    TForm1 form(dialogs);
    TForm5 busy(&form);
    form.setBusyDialog(&busy);
    form.show();
    const int page = option("--page").toInt();
    const QString message = option("--message");
    QTimer::singleShot(500, &form, [&] {
        form.activateWindow();
        // Each text page is shown while its view gets its text, so that the
        // view has its size when it scrolls to the caret.
        if (!option("--file").isEmpty() && run.isEmpty()) {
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
        if (!run.isEmpty())
            QTimer::singleShot(300, &form, [&] { startRun(form, run, option("--part")); });
    });
    const int seconds = option("--seconds").isEmpty() ? 10 : option("--seconds").toInt();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
