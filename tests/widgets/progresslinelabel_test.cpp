// The progress line as a screen reader meets it: its name is the line (its
// description says what it is), and it never goes nameless.
#include "widgets/progresslinelabel.h"

#include <QAccessible>
#include <QWidget>
#include <gtest/gtest.h>

using corvane::ProgressLineLabel;

namespace {

// Asks the accessible interface, not the widget, so the checks see what a screen reader would be
// told.
QString nameRead(QWidget *widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); }

} // namespace

TEST(ProgressLineLabel, IsNamedByItsLineWhileItHasOne)
{
    QWidget page;
    auto *line = new ProgressLineLabel(&page, QStringLiteral("ProgressLine1"), true);
    page.show();
    EXPECT_FALSE(line->isVisible()) << "a page's line is hidden while no run is told";
    // Kept for the last check: once the line is emptied, the name has to return to exactly this
    // text, not just to something that isn't empty.
    const QString unnamed = nameRead(line);
    EXPECT_FALSE(unnamed.isEmpty());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Description).isEmpty());

    const QString text = QStringLiteral("Part 1 of 3 \u00b7 1 MB of 4 MB \u00b7 1 MB/s \u00b7 about 3 s left");
    line->showLine(text);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), text);
    EXPECT_EQ(nameRead(line), text);

    // An empty string ends the run: the line hides again and must not keep the last progress text
    // as its name.
    line->showLine(QString());
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(nameRead(line), unnamed);
}

TEST(ProgressLineLabel, TheBusyDialogsLineStaysInPlaceWhenEmpty)
{
    QWidget dialog;
    // With false as the last argument, emptying the line clears its text but leaves it visible.
    auto *line = new ProgressLineLabel(&dialog, QStringLiteral("ProgressLine"), false);
    dialog.show();
    line->showLine(QStringLiteral("Part 1 of 2 \u00b7 0 Bytes of 2 KB"));
    line->showLine(QString());
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), "");
}
