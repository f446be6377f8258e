#pragma once
// The one way the program talks to the user through dialogs: the five message
// forms, the failure report, file and folder choosers, the file manager and
// modal windows. The program uses the Qt implementation; tests script answers
// and read back what was shown.
#include <QString>
#include <QStringList>
#include <optional>

class QObject;

namespace corvane {

enum class MessageForm { Plain, Confirmation, Warning, Error, Information };

enum class Answer { Ok, Yes, No };

// The button of a confirmation or warning that Enter presses and that shows
// as the default: Yes for the questions of the forms above, No where
// answering without reading would lose data.
enum class DefaultButton { Yes, No };

// Caption of each form: the application title for a plain message.
QString captionOf(MessageForm form);
inline const QString &applicationTitle()
{
    static const QString title = QStringLiteral("Corvane");
    return title;
}

// The failure report's text: a full stop is appended when the last character
// sorts after ".".
QString failureReportText(const QString &message);

// What a file dialog shows and, after it ran, what the user chose. One object
// per dialog of the window, so a dialog remembers its last name and folder.
struct FileDialog {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString filter;          // "All Files (*.*)|*.*" style, empty for none
    QString initialDir;
    QString fileName;        // in: proposed name; out: the (first) chosen file
    QStringList files;       // out: every chosen file, in the dialog's order
    // out: the files came in an order of their own (dropped, or given when
    // the program started), not in the order the dialog lists them
    bool filesInGivenOrder = false;
    bool allowMultiSelect = false;
    bool overwritePrompt = false; // save: ask before an existing file is chosen
};

class DialogService {
public:
    virtual ~DialogService() = default;

    // Shows a message; confirmations and warnings are answered Yes or No.
    virtual Answer showMessage(MessageForm form, const QString &text, DefaultButton defaultButton) = 0;
    // Shows the failure report for an error that ended a handler.
    virtual void failureReport(const QString &errorText) = 0;
    // Runs the dialog; true when the user confirmed a choice (then
    // dialog.fileName and dialog.files hold it).
    virtual bool execute(FileDialog &dialog) = 0;
    // The system's folder chooser; the chosen folder without a trailing
    // separator (except the root), or nothing when cancelled.
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) = 0;
    // Shows a folder in the user's file manager; false when the desktop has
    // no way to show it.
    virtual bool openFolder(const QString &folder) = 0;
    // Shows a window modally and returns its result when it closes.
    virtual int execModal(QObject &window) = 0;

    Answer message(MessageForm form, const QString &text) { return showMessage(form, text, DefaultButton::Yes); }
    // Only "Yes" counts as yes.
    bool confirm(const QString &text) { return message(MessageForm::Confirmation, text) == Answer::Yes; }
    bool warn(const QString &text) { return message(MessageForm::Warning, text) == Answer::Yes; }
    // A warning whose default answer is No.
    bool warnDefaultNo(const QString &text)
    {
        return showMessage(MessageForm::Warning, text, DefaultButton::No) == Answer::Yes;
    }
    void plain(const QString &text) { message(MessageForm::Plain, text); }
};

// A service in front of another one: everything goes on to the inner service
// unless a subclass takes it over.
class ForwardingDialogs : public DialogService {
public:
    explicit ForwardingDialogs(DialogService &inner) : inner_(inner) {}

    Answer showMessage(MessageForm form, const QString &text, DefaultButton defaultButton) override
    {
        return inner_.showMessage(form, text, defaultButton);
    }
    void failureReport(const QString &errorText) override { inner_.failureReport(errorText); }
    bool execute(FileDialog &dialog) override { return inner_.execute(dialog); }
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override
    {
        return inner_.chooseFolder(title, initialFolder);
    }
    bool openFolder(const QString &folder) override { return inner_.openFolder(folder); }
    int execModal(QObject &window) override { return inner_.execModal(window); }

protected:
    DialogService &inner() { return inner_; }

private:
    DialogService &inner_;
};

} // namespace corvane
