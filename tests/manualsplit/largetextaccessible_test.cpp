// The manual split view as screen readers see it: the lines in sight as a
// read-only text, the caret and the selection in it, and events when they
// change.
#include "manualsplit/largetextaccessible.h"
#include "manualsplit/largetextview.h"
#include "support/qt_printers.h"
#include "support/temp_files.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using corvane::LargeTextView;
using corvane::TextPosition;

namespace {

struct Heard {
    QAccessible::Event type;
    int a = -1;
    int b = -1;
    QString text;
};
std::vector<Heard> heard;

void listen(QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
        heard.push_back({event->type(), static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition(), -1, {}});
        break;
    case QAccessible::TextSelectionChanged: {
        auto *s = static_cast<QAccessibleTextSelectionEvent *>(event);
        heard.push_back({event->type(), s->selectionStart(), s->selectionEnd(), {}});
        break;
    }
    case QAccessible::TextUpdated:
        heard.push_back({event->type(), -1, -1, static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted()});
        break;
    default:
        break;
    }
}

struct ReadView : ::testing::Test {
    corvane::test::TempFolder dir;
    LargeTextView view;
    QAccessibleInterface *accessible = nullptr;
    QAccessibleTextInterface *text = nullptr;

    void SetUp() override
    {
        QByteArray lines;
        for (int i = 1; i <= 200; ++i)
            lines += "line " + QByteArray::number(i) + "\r\n";
        view.setAccessibleName(QStringLiteral("Text of the file to split"));
        view.resize(400, 150);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.loadFromFile(dir.write("lines.txt", lines));
        accessible = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(accessible, nullptr);
        text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
    }
    void TearDown() override { corvane::setAccessibleAnnouncer(nullptr); }

    // The lines the view shows, as the text handed to screen readers.
    QString linesInSight(int first) const
    {
        QStringList lines;
        for (int line = first; line <= view.visibleRows().back().line; ++line)
            lines << (line <= 200 ? QStringLiteral("line %1").arg(line) : QString());
        return lines.join(QLatin1Char('\n'));
    }
};

} // namespace

TEST_F(ReadView, IsAReadOnlyTextOfTheLinesInSight)
{
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_TRUE(accessible->state().multiLine);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Text of the file to split");
    ASSERT_GT(view.linesInWindow(), 3);
    EXPECT_EQ(text->text(0, text->characterCount()), linesInSight(1));
    int from = -1;
    int to = -1;
    EXPECT_EQ(text->textAtOffset(9, QAccessible::LineBoundary, &from, &to), "line 2\n");
    EXPECT_EQ(from, 7);

    view.gotoLineAndCenter(120);
    const int top = int(view.topLine());
    EXPECT_GT(top, 100);
    EXPECT_EQ(text->text(0, text->characterCount()), linesInSight(top));
}

TEST_F(ReadView, CaretAndSelectionAreOffsetsInThatText)
{
    view.setSelStart({3, 2}); // "li|ne 2"
    EXPECT_EQ(text->cursorPosition(), 7 + 2);
    EXPECT_EQ(text->selectionCount(), 0);

    // What a click on the manual split page selects: from the start.
    view.setSelStart({5, 3});
    view.setSelEnd({1, 1});
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 14 + 4);
    EXPECT_EQ(text->text(start, end), "line 1\nline 2\nline");

    // A caret right of a line's end stands at the line's end.
    view.setSelStart({40, 1});
    EXPECT_EQ(text->cursorPosition(), 6);

    // Tools may move the caret and select too.
    text->setCursorPosition(16);
    EXPECT_EQ(view.caretXY(), (TextPosition{3, 3}));
    text->setSelection(0, 7, 13);
    EXPECT_EQ(view.selText(), "line 2");
}

TEST_F(ReadView, CharacterPlacesAndPointsAgree)
{
    for (int offset : {0, 4, 12, 30}) {
        const QRect place = text->characterRect(offset);
        ASSERT_FALSE(place.isEmpty()) << offset;
        EXPECT_EQ(text->offsetAtPoint(place.topLeft() + QPoint(1, place.height() / 2)), offset);
    }
}

TEST_F(ReadView, ChangesOfCaretSelectionAndTextAreAnnounced)
{
    corvane::setAccessibleAnnouncer(listen);
    heard.clear();

    view.setSelStart({2, 2});
    view.setSelEnd({1, 1});
    view.gotoLineAndCenter(150);
    const QString shownThere = linesInSight(int(view.topLine()));
    const int caret = text->cursorPosition();
    view.setSelStart({2, 2}); // caret back: line 2 is out of sight, the text changes again
    ASSERT_GE(heard.size(), 5u);
    auto find = [](QAccessible::Event type, size_t from) {
        for (size_t i = from; i < heard.size(); ++i)
            if (heard[i].type == type)
                return i;
        return heard.size();
    };
    // Initial text first (the text had not been announced before), then the
    // caret, then the selection from the start of the text to it.
    const size_t firstCaret = find(QAccessible::TextCaretMoved, 0);
    ASSERT_LT(firstCaret, heard.size());
    EXPECT_EQ(heard[firstCaret].a, 8);
    const size_t selected = find(QAccessible::TextSelectionChanged, 0);
    ASSERT_LT(selected, heard.size());
    EXPECT_EQ(heard[selected].a, 0);
    EXPECT_EQ(heard[selected].b, 8);
    const size_t scrolled = find(QAccessible::TextUpdated, selected);
    ASSERT_LT(scrolled, heard.size());
    EXPECT_EQ(heard[scrolled].text, shownThere);
    const size_t movedThere = find(QAccessible::TextCaretMoved, scrolled);
    ASSERT_LT(movedThere, heard.size());
    EXPECT_EQ(heard[movedThere].a, caret);

    // A file read into the view replaces the text.
    heard.clear();
    view.loadFromFile(dir.write("other.txt", "other text\r\n"));
    const size_t replaced = find(QAccessible::TextUpdated, 0);
    ASSERT_LT(replaced, heard.size());
    EXPECT_EQ(heard[replaced].text, "other text\n");
}
