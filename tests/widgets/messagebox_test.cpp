// The message boxes as the program shows them: exact captions, the keys that
// answer them, and room for the whole caption however short the text.
#include "widgets/qtdialogservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

const struct {
    MessageForm form;
    const char *caption;
    bool asks;
} kForms[] = {
    {MessageForm::Plain, "Corvane", false},
    {MessageForm::Confirmation, "Confirm", true},
    {MessageForm::Warning, "Warning", true},
    {MessageForm::Error, "Error", false},
    {MessageForm::Information, "Information", false},
};

// Shows the box without running it modally, so the test can press keys.
void showOpen(QMessageBox &box)
{
    box.setWindowModality(Qt::NonModal);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
}

} // namespace

TEST(MessageBoxes, EnterPressesTheDefaultButtonAndEscTheNoOrOkButton)
{
    for (const auto &f : kForms) {
        SCOPED_TRACE(f.caption);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            const auto box = messageBoxFor(f.form, QStringLiteral("Overwrite?"), nullptr);
            EXPECT_EQ(box->windowTitle(), QString::fromLatin1(f.caption));
            showOpen(*box);
            QTest::keyClick(box.get(), key);
            ASSERT_NE(box->clickedButton(), nullptr);
            const QString expected = !f.asks ? "OK" : key == Qt::Key_Return ? "&Yes" : "&No";
            EXPECT_EQ(box->clickedButton()->text(), expected);
        }
    }
}

// A warning that guards against data loss answers No to Enter; Esc stays No.
TEST(MessageBoxes, AWarningWithNoAsDefaultAnswersNoToEnter)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        const auto box = messageBoxFor(MessageForm::Warning, QStringLiteral("Replace it anyway?"), nullptr,
                                       DefaultButton::No);
        EXPECT_EQ(box->windowTitle(), "Warning");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->defaultButton()->text(), "&No");
        showOpen(*box);
        QTest::keyClick(box.get(), key);
        ASSERT_NE(box->clickedButton(), nullptr);
        EXPECT_EQ(box->clickedButton()->text(), "&No");
    }
}

TEST(MessageBoxes, AreWideEnoughForTheirWholeCaption)
{
    for (const auto &f : kForms) {
        SCOPED_TRACE(f.caption);
        const auto box = messageBoxFor(f.form, QStringLiteral("Operation Aborted."), nullptr);
        showOpen(*box);
        EXPECT_GE(box->width(), titleBarWidthFor(box->windowTitle()));
    }
    const auto report = failureReportBoxFor(QStringLiteral("Stream read error"), nullptr);
    EXPECT_EQ(report->windowTitle(), "Corvane");
    EXPECT_EQ(report->text(), "Stream read error.");
    showOpen(*report);
    EXPECT_GE(report->width(), titleBarWidthFor(QStringLiteral("Corvane")));
    // Beside the caption's own width there is room for the window's icon
    // and buttons.
    const QFontMetrics plain(QApplication::font());
    EXPECT_GE(titleBarWidthFor(QStringLiteral("Corvane")), plain.horizontalAdvance(QStringLiteral("Corvane")) + 100);
}

TEST(MessageBoxes, BelongToTheActiveWindowOrTheMainWindowAndOpenCentredOnIt)
{
    QWidget home;
    home.setGeometry(40, 60, 500, 300);
    QtDialogService dialogs;
    dialogs.setHomeWindow(&home);
    home.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));

    // The user works in another program: the main window owns the box.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(dialogs.owner(), &home);

    // Another window of the program is active: it owns the box.
    QWidget other;
    other.setGeometry(600, 300, 300, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(dialogs.owner(), &other);
    // Just hidden, it may still count as active for a moment: not its box.
    other.hide();
    EXPECT_EQ(dialogs.owner(), &home);

    const auto box = messageBoxFor(MessageForm::Plain, QStringLiteral("Target File Created: /x"), dialogs.owner());
    showOpen(*box);
    const QPoint offset = box->frameGeometry().center() - home.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}
