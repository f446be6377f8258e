// Adding files on the manual join page beyond the plain cases: every byte of
// a file kept through to the saved document, a file added at each of several
// carets, files refused for the memory they would take, files that look
// binary, and a big add during which the window answers and nothing the user
// does acts afterwards.
#include "page_fixture.h"
#include "manualjoin/addchecks.h"
#include "manualjoin/editortext.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <random>

using corvane::Answer;
using corvane::MessageForm;
using corvane::TextPosition;

namespace {

template <int N> QByteArray bytes(const char (&data)[N]) { return QByteArray(data, N - 1); }

QLabel *panelCaption(TForm1 &form) { return form.Panel7->findChild<QLabel *>(QStringLiteral("Panel7Caption")); }

} // namespace

TEST_F(ManualJoin, EveryUnitOfAFileReachesTheSavedDocument)
{
    const struct {
        const char *what;
        QByteArray file;
        QByteArray saved;
    } cases[] = {
        // Bytes that start no character after a UTF-8 mark are their
        // Windows-1252 characters.
        {"UTF-8 mark and an invalid byte", bytes("\xEF\xBB\xBF" "caf\xE9"), bytes("\xFF\xFE" "c\0a\0f\0\xE9\0")},
        {"UTF-8 mark and invalid bytes of Windows-1252's upper half", bytes("\xEF\xBB\xBF\x80\xC3\xA9\x9D"),
         bytes("\xFF\xFE\xAC\x20\xE9\0\x9D\0")},
        // Lone surrogates stay the same unit.
        {"lone high surrogate", bytes("\xFF\xFE" "A\0\0\xD8" "B\0"), bytes("\xFF\xFE" "A\0\0\xD8" "B\0")},
        {"lone low surrogate at the end", bytes("\xFF\xFE" "A\0\0\xDC"), bytes("\xFF\xFE" "A\0\0\xDC")},
        {"low before high", bytes("\xFF\xFE\0\xDC\0\xD8"), bytes("\xFF\xFE\0\xDC\0\xD8")},
        {"lone surrogate in UTF-16 BE", bytes("\xFE\xFF\0A\xDB\xFF\0\r\0\n"), bytes("\xFF\xFE" "A\0\xFF\xDB\r\0\n\0")},
        {"a pair stays a pair", bytes("\xFF\xFE\x3D\xD8\0\xDE"), bytes("\xFF\xFE\x3D\xD8\0\xDE")},
    };
    for (const auto &c : cases) {
        const QString path = file("in.txt", c.file);
        for (QPushButton *add : {form->BitBtn30, form->BitBtn28}) {
            document->clearAll();
            dialogs.chooseFile(path);
            add->click();
            EXPECT_EQ(saved(), c.saved) << c.what << (add == form->BitBtn28 ? " at the cursor" : " at the end");
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
}

TEST_F(ManualJoin, TypingBesideALoneSurrogateKeepsItInTheSavedDocument)
{
    addToEnd(file("in.txt", bytes("\xFF\xFE" "A\0\0\xD8")));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The caret after the surrogate; Left passes it whole, Backspace there
    // removes the A.
    QTest::keyClick(document->component(), Qt::Key_Left);
    QTest::keyClick(document->component(), Qt::Key_Backspace);
    QTest::keyClicks(document->component(), "xy");
    EXPECT_EQ(saved(), bytes("\xFF\xFE" "x\0y\0\0\xD8"));
}

TEST_F(ManualJoin, AddAtCursorPutsTheFileAtEachCaretAndReplacesEachSelectionOfABlock)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QStringList before{"abcdef", "ghijkl", "mnopqr"};
    const struct {
        const char *what;
        QByteArray file;
        int widen; // Alt+Shift+Right presses after the block is made
        QStringList after;
    } cases[] = {
        {"three carets", "X", 0, {"abXcdef", "ghXijkl", "mnXopqr"}},
        {"a block of two columns", "X", 2, {"abXef", "ghXkl", "mnXqr"}},
        {"a file of two lines", "1\r\n2", 2, {"ab1", "2ef", "gh1", "2kl", "mn1", "2qr"}},
        {"an empty file", "", 2, {"abef", "ghkl", "mnqr"}},
    };
    for (const auto &c : cases) {
        document->clearAll();
        document->addStrings(before);
        document->setCaretY(1);
        document->setCaretX(3);
        document->setFocus();
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(document->component(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
        for (int i = 0; i < c.widen; ++i)
            QTest::keyClick(document->component(), Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
        ASSERT_EQ(document->selections().size(), 3u) << c.what;

        addAtCursor(file("in.txt", c.file));
        EXPECT_EQ(document->lines(), c.after) << c.what;
        expectCaretAtEndWithNothingSelected();
        // First the rewrite, then all the insertions at once.
        EXPECT_EQ(undoAll(), (QStringList{c.after.join("\r\n"), before.join("\r\n")})) << c.what;
    }
}

TEST_F(ManualJoin, AFileTheMemoryCannotHoldIsRefusedAndNothingChanges)
{
    document->addStrings({"keep"});
    document->setSelection({2, 1}, {3, 1});
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->CheckBox3->setFocus();

    // 100 KB that take three bytes each in the editor (the euro sign of
    // Windows-1252): about 300 KB of text.
    const QString euros = file("euros.txt", QByteArray(100000, '\x80'));
    corvane::AddSize size;
    size.fileBytes = 100000;
    size.textBytes = 300000;
    size.lines = 1;
    size.documentBytes = 4;
    const int64_t least = corvane::leastMemoryToAdd(size.fileBytes, size.documentBytes);
    const struct {
        const char *what;
        int64_t budget;
        int64_t needed; // as the message gives it
    } cases[] = {
        // Too small even for the least any file of that size takes: refused
        // before the file is read.
        {"far too little", 1000, least},
        // Enough for the least, not for this text: refused once it is measured.
        {"too little for this text", least + 1, corvane::memoryNeededToAdd(size)},
    };
    for (const auto &c : cases) {
        for (QPushButton *add : {form->BitBtn28, form->BitBtn30}) {
            dialogs.messages.clear();
            form->availableMemory = [&c] { return std::optional<int64_t>(c.budget); };
            size.insertions = 1;
            size.undoable = add == form->BitBtn28;
            const int64_t needed = c.budget == 1000 ? c.needed : corvane::memoryNeededToAdd(size);
            dialogs.chooseFile(euros);
            add->click();
            ASSERT_EQ(dialogs.messages.size(), 1u) << c.what;
            const corvane::test::ShownMessage &refusal = dialogs.messages[0];
            EXPECT_EQ(refusal.form, MessageForm::Error) << c.what;
            EXPECT_EQ(refusal.text, corvane::tooLargeForMemoryText(euros, 100000, needed, c.budget)) << c.what;
            EXPECT_TRUE(refusal.text.contains(euros)) << c.what;
            EXPECT_TRUE(refusal.text.contains("100000 Bytes")) << refusal.text.toStdString();
            EXPECT_TRUE(refusal.text.contains(QString::number(needed) + " Bytes")) << refusal.text.toStdString();
            // Nothing changed.
            EXPECT_EQ(document->lines(), QStringList{"keep"}) << c.what;
            EXPECT_EQ(document->blockBegin(), (TextPosition{2, 1})) << c.what;
            EXPECT_EQ(document->blockEnd(), (TextPosition{3, 1})) << c.what;
            EXPECT_FALSE(document->canUndo()) << c.what;
            EXPECT_EQ(form->SynEdit4->count(), 0) << c.what;
            EXPECT_TRUE(form->CheckBox3->hasFocus()) << c.what;
            EXPECT_TRUE(form->isEnabled()) << c.what;
        }
    }
    EXPECT_TRUE(dialogs.failureReports.isEmpty());

    // What fits is added, and so is everything when the system does not tell.
    dialogs.messages.clear();
    for (const std::optional<int64_t> budget : {std::optional<int64_t>(int64_t(1) << 40), std::optional<int64_t>()}) {
        form->availableMemory = [budget] { return budget; };
        document->clearAll();
        addToEnd(euros);
        EXPECT_EQ(document->lines(), QStringList{QString(100000, QChar(0x20AC))});
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ManualJoin, AFileWithNulCharactersIsAddedOnlyAfterAWarningAnsweredYes)
{
    document->addStrings({"keep"});
    const QString binary = file("binary.bin", bytes("a\0b\r\n"));
    // When the warning shows, the window is as the user left it.
    dialogs.onMessage = [this](const corvane::test::ShownMessage &) {
        EXPECT_TRUE(form->isEnabled());
        EXPECT_TRUE(document->isVisible());
    };
    for (QPushButton *add : {form->BitBtn28, form->BitBtn30}) {
        dialogs.messages.clear();
        dialogs.answer(Answer::No);
        dialogs.chooseFile(binary);
        add->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const corvane::test::ShownMessage &warning = dialogs.messages[0];
        EXPECT_EQ(warning.form, MessageForm::Warning);
        EXPECT_EQ(warning.caption, QStringLiteral("Warning"));
        EXPECT_EQ(warning.defaultButton, corvane::DefaultButton::No);
        EXPECT_EQ(warning.text, corvane::looksBinaryText(binary));
        EXPECT_EQ(document->lines(), QStringList{"keep"});
        EXPECT_FALSE(document->canUndo());
        EXPECT_EQ(form->SynEdit4->count(), 0);
    }
    dialogs.answer(Answer::Yes);
    addToEnd(binary);
    EXPECT_EQ(document->lines(), (QStringList{"keep", QString("a") + QChar(0) + "b", ""}));
    // UTF-16 text is full of zero bytes, but only a U+0000 unit counts.
    dialogs.messages.clear();
    addToEnd(file("utf16.txt", bytes("\xFF\xFE" "a\0b\0")));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.scriptUsedUp());
}

namespace {

// Windows-1252 text of about `size` bytes in short lines of small letters
// and é, decoded a character at a time: an add long enough to show its
// progress.
QByteArray longText(int64_t size)
{
    QByteArray text;
    text.reserve(size + 100);
    std::mt19937 random(7);
    while (text.size() < size) {
        for (int i = 0; i < 60; ++i)
            text += char(random() % 3 == 0 ? 0xE9 : 'a' + random() % 26);
        text += "\r\n";
    }
    return text;
}

// What the window looked like while an add went on.
struct DuringTheAdd {
    int seen = 0;
    bool enabled = true;
    bool documentVisible = true;
    QString caption;
};

} // namespace

TEST_F(ManualJoin, ABigAddShowsItsProgressAndNothingDoneMeanwhileActsAfterIt)
{
    const QByteArray text = longText(int64_t(24) << 20);
    const QString big = file("big.txt", text);
    document->addStrings({"first"});
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // The test platform has no quit keys of its own: those of Linux desktops.
    if (form->Exit1->shortcut().isEmpty())
        form->Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    int exitAsked = 0;
    form->setExitGuard([&] { return ++exitAsked < 0; });

    // Runs whenever the window takes events during the add: input comes in
    // as the desktop would post it, a click on the other add button and keys
    // for the document and the window.
    DuringTheAdd during;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (during.seen++ == 0) {
            during.enabled = form->isEnabled();
            during.documentVisible = document->isVisible();
            during.caption = panelCaption(*form)->text();
            const QPoint centre = form->BitBtn28->rect().center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(form->BitBtn28, new QMouseEvent(type, centre, form->BitBtn28->mapToGlobal(centre),
                                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(document->component(), new QKeyEvent(type, Qt::Key_Q, Qt::ShiftModifier, "Q"));
            // The shortcut of Exit, as the keyboard gives it.
            QTest::keySequence(form.get(), form->Exit1->shortcut());
        }
    });
    watch.start(0);
    addToEnd(big);
    watch.stop();

    EXPECT_GT(during.seen, 0) << "the window took no events during the add";
    EXPECT_FALSE(during.enabled);
    EXPECT_FALSE(during.documentVisible);
    EXPECT_TRUE(during.caption.startsWith("Loading File ... ") && during.caption.endsWith(" %"))
        << during.caption.toStdString();
    // Afterwards: the window as before, the file added, and nothing of what
    // came meanwhile done.
    QApplication::processEvents();
    EXPECT_EQ(exitAsked, 0);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(document->isVisible());
    EXPECT_EQ(panelCaption(*form)->text(), QStringLiteral("Loading File ..."));
    EXPECT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(document->lineCount(), 1 + corvane::EditorText::fromFileBytes(text).count());
    EXPECT_EQ(document->line(1), QStringLiteral("first"));
    EXPECT_FALSE(document->text().contains('Q'));
    expectCaretAtEndWithNothingSelected();
    EXPECT_TRUE(document->component()->hasFocus());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ManualJoin, AWindowClosedDuringABigAddClosesOnceTheAddHasStopped)
{
    const QString big = file("big.txt", longText(int64_t(24) << 20));
    QTimer closer;
    int shots = 0;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (shots++ == 0)
            form->close();
    });
    closer.start(0);
    addToEnd(big);
    closer.stop();
    EXPECT_GT(shots, 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
}
