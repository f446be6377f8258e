#include "platform/dialogservice.h"
#include "platform/error.h"
#include "platform/guarded.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(FailureReport, AppendsFullStopOnlyAfterCharactersThatSortAfterIt)
{
    // The last character decides: '-' (0x2D) sorts just before '.' (0x2E) and gets nothing, '/'
    // (0x2F) just after it and gets the stop. Empty text has no last character and stays empty.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"Stream read error", "Stream read error."},
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"Done.", "Done."},
        {"Cannot open file \"/a\". No such file or directory", "Cannot open file \"/a\". No such file or directory."},
        {"Ends with a quote\"", "Ends with a quote\""}, // '"' sorts before '.'
        {"Ends with a dash -", "Ends with a dash -"},
        {"Ends with a slash/", "Ends with a slash/."},
        {"Ends with a digit 5", "Ends with a digit 5."},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failureReportText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(MessageForms, CaptionsOfEachForm)
{
    EXPECT_EQ(captionOf(MessageForm::Plain), "Corvane");
    EXPECT_EQ(captionOf(MessageForm::Confirmation), "Confirm");
    EXPECT_EQ(captionOf(MessageForm::Warning), "Warning");
    EXPECT_EQ(captionOf(MessageForm::Error), "Error");
    EXPECT_EQ(captionOf(MessageForm::Information), "Information");
}

TEST(HandlerBoundary, ErrorEndsTheHandlerAndReachesTheReport)
{
    test::ScriptedDialogs dialogs;
    bool after = false;
    runGuarded(dialogs, [&] {
        throw Error(QStringLiteral("Stream write error"));
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(dialogs.failureReports, QStringList{"Stream write error."});

    // An exception that is not the program's own Error is caught too, and its text gets the same
    // full stop.
    runGuarded(dialogs, [] { throw std::runtime_error("plain failure"); });
    EXPECT_EQ(dialogs.failureReports.last(), "plain failure.");
}

TEST(MessageForms, OnlyYesCountsAsYes)
{
    test::ScriptedDialogs dialogs;
    // Answers are used up in the order queued, so they must match the calls below: Ok goes to "c"
    // and counts as a refusal.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Ok);
    EXPECT_TRUE(dialogs.confirm("a"));
    EXPECT_FALSE(dialogs.confirm("b"));
    EXPECT_FALSE(dialogs.warn("c"));
    // An assertion that stops the test, as the indexing below needs the entries to exist.
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].caption, "Warning");
    EXPECT_EQ(dialogs.messages[2].defaultButton, DefaultButton::Yes);

    // The warning whose default is No: the box reads it back, Yes still counts.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    EXPECT_TRUE(dialogs.warnDefaultNo("d"));
    EXPECT_FALSE(dialogs.warnDefaultNo("e"));
    // The list keeps the three earlier messages, so "d" is at index 3.
    ASSERT_EQ(dialogs.messages.size(), 5u);
    EXPECT_EQ(dialogs.messages[3].form, MessageForm::Warning);
    EXPECT_EQ(dialogs.messages[3].caption, "Warning");
    EXPECT_EQ(dialogs.messages[3].defaultButton, DefaultButton::No);
}
