// The main window with its busy dialog as the program makes them, on the
// platform Qt is given (the desktop tests run it on X11 under a window
// manager), starting a split or a merge once it is shown. Every file dialog
// is answered with the file named, every question with Yes; messages are
// printed, and so is what the window shows as the program ends.
//
//   desktop_run_child split SOURCE PART_SIZE [BYTES_PER_SECOND]
//   desktop_run_child merge FIRST_PART [BYTES_PER_SECOND]
//
// With BYTES_PER_SECOND the files are written at that speed (the streams'
// fault hooks), so that the run lasts while the test acts on the windows.
//
// Prints "running" as the run starts, "question: TEXT" for each question
// (answered Yes), "message: TEXT" for every other message, and
// at the end "listed: N" (lines in the split's output list) and
// "status: TEXT" (the status bar).
#include "app/Unit1.h"
#include "split/Unit5.h"
#include "stream_faults.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class AnsweringDialogs : public corvane::DialogService {
public:
    explicit AnsweringDialogs(QString file) : file_(std::move(file)) {}
    corvane::Answer showMessage(corvane::MessageForm form, const QString &text, corvane::DefaultButton) override
    {
        const bool question = form == corvane::MessageForm::Confirmation || form == corvane::MessageForm::Warning;
        say((question ? QStringLiteral("question: ") : QStringLiteral("message: ")) + text);
        return question ? corvane::Answer::Yes : corvane::Answer::Ok;
    }
    void failureReport(const QString &text) override { say(QStringLiteral("message: ") + text); }
    bool execute(corvane::FileDialog &dialog) override
    {
        dialog.fileName = file_;
        dialog.files = QStringList{file_};
        return true;
    }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    bool openFolder(const QString &) override { return true; }
    int execModal(QObject &) override { return 0; }

private:
    QString file_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    const bool split = args.value(1) == QLatin1String("split");
    if ((!split && args.value(1) != QLatin1String("merge")) || args.size() < (split ? 4 : 3)) {
        std::fprintf(stderr, "usage: desktop_run_child split SOURCE PART_SIZE [BYTES_PER_SECOND] | "
                             "merge FIRST_PART [BYTES_PER_SECOND]\n");
        return 2;
    }
    const QString bytesPerSecond = args.value(split ? 4 : 3);
    // Neither the user's settings nor the checksum box they keep.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    AnsweringDialogs dialogs(args.value(2));
    TForm1 form(dialogs);
    TForm5 busy(&form);
    form.setBusyDialog(&busy);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 3;
    // Started from the event loop, as a click starts it.
    QTimer::singleShot(200, &form, [&] {
        // The rate counts from here: a start that took long on a loaded
        // machine must not let the run catch up at full speed.
        if (!bytesPerSecond.isEmpty())
            corvane::faults::slowWritesAfter(0, bytesPerSecond.toLongLong());
        say(QStringLiteral("running"));
        if (split) {
            form.BitBtn3->click();
            form.InBytes->setText(args.value(3));
            form.BitBtn4->click();
        } else {
            form.AutoMerge1Click();
            form.BitBtn26->click();
            form.BitBtn27->click();
        }
    });
    const int exitCode = QApplication::exec();
    say(QStringLiteral("listed: %1").arg(form.Memo1->toPlainText().split('\n', Qt::SkipEmptyParts).size()));
    say(QStringLiteral("status: ") + form.statusText());
    return exitCode;
}
