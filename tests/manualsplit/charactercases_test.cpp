// Characters of more than one unit through the manual split page: combining
// marks, zero-width characters, wide characters, pairs of surrogates in UTF-8
// and UTF-16, emoji with a skin tone, joined by U+200D or as a flag, an emoji
// at a wrap and a double-clicked word (right-to-left text:
// righttoleft_test.cpp). Each is clicked where it is drawn (or reached with
// the keys), then cut: the highlighted range, "Selected:" and the piece
// written agree, and no piece ends inside a character.
#include "platform/system.h"
#include "../faults/manual_split_driver.h"
#include "support/temp_files.h"
#include "textcore/sizetext.h"
#include "textcore/textencoding.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using corvane::TextPosition;
using corvane::test::ScriptedDialogs;
using corvane::test::TempFolder;

namespace {

QByteArray utf8(const char16_t *text) { return QString::fromUtf16(text).toUtf8(); }

QByteArray utf16le(const char16_t *text)
{
    QByteArray bytes("\xFF\xFE");
    for (const char16_t *u = text; *u; ++u)
        bytes.append(char(*u & 0xFF)).append(char(*u >> 8));
    return bytes;
}

// How the split point is chosen: a click `dx` pixels right of where a
// position is drawn (left of it when negative), that click then Down, a
// double-click there, or Right pressed `dx` times from the text's start.
enum class Action { Click, ClickThenDown, DoubleClick, RightKeys };

struct Case {
    const char *what;
    QByteArray file;
    Action action;
    TextPosition at;
    int dx;
    int64_t pieceBytes;
    bool wordWrap = false;
};

struct CharacterCases : ::testing::Test {
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
    TempFolder dir;

    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        form = std::make_unique<TForm1>(dialogs);
        form->resize(700, 500);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        driver().show();
    }
    corvane::test::ManualSplitDriver driver() { return {*form, dialogs}; }
    corvane::LargeTextView &view() { return *form->SynEdit1; }

    QPoint drawnAt(TextPosition position)
    {
        const std::optional<QPoint> point = view().pointOf(position);
        EXPECT_TRUE(point) << position.column << "," << position.line;
        return point.value_or(QPoint()) + QPoint(0, 4);
    }

    void choose(const Case &c)
    {
        QWidget *area = view().viewport();
        switch (c.action) {
        case Action::Click:
            QTest::mouseClick(area, Qt::LeftButton, {}, drawnAt(c.at) + QPoint(c.dx, 0));
            break;
        case Action::ClickThenDown:
            QTest::mouseClick(area, Qt::LeftButton, {}, drawnAt(c.at) + QPoint(c.dx, 0));
            QTest::keyClick(&view(), Qt::Key_Down);
            break;
        case Action::DoubleClick:
            QTest::mouseDClick(area, Qt::LeftButton, {}, drawnAt(c.at) + QPoint(c.dx, 0));
            break;
        case Action::RightKeys:
            for (int i = 0; i < c.dx; ++i)
                QTest::keyClick(&view(), Qt::Key_Right);
            break;
        }
    }

    // Opens the file, chooses the point, checks that highlight and label
    // agree, cuts, and checks the piece and what is left.
    void check(const Case &c)
    {
        SCOPED_TRACE(c.what);
        const QString source = dir.write("source.txt", c.file);
        driver().open(source);
        form->CheckBox1->setChecked(c.wordWrap);
        view().setFocus();
        choose(c);
        // The highlight runs from the text's start to a place between two
        // cells, and the label counts its bytes.
        const TextPosition end = view().selectionEnd();
        EXPECT_EQ(view().selectionBegin(), (TextPosition{1, 1}));
        EXPECT_EQ(view().text().characterStart(end), end);
        EXPECT_EQ(view().caretXY(), end);
        EXPECT_EQ(view().selLength(), c.pieceBytes);
        EXPECT_EQ(form->Label1->text(), corvane::sizeText("Selected: ", c.pieceBytes, '.'));
        // The piece holds those bytes, decoded: the text highlighted.
        const QString highlighted = view().selText();
        const QString piece = dir.file("piece");
        driver().cut(piece);
        const QByteArray bytes = corvane::test::readAll(piece);
        ASSERT_EQ(bytes, c.file.left(c.pieceBytes));
        const int mark = view().text().markLength();
        const QString decoded =
            corvane::decodeText(bytes.constData() + mark, bytes.size() - mark, view().text().encoding(), view().text().codePage());
        EXPECT_EQ(decoded, highlighted);
        // What is left starts with a character of its own.
        const QString rest = view().text().lineText(1);
        if (!rest.isEmpty()) {
            EXPECT_FALSE(rest.front().isLowSurrogate());
            EXPECT_FALSE(rest.front().isMark());
        }
    }

    // The columns a row of the window holds with word wrap.
    int64_t wrapWidth()
    {
        driver().open(dir.write("probe.txt", QByteArray(2000, 'a')));
        form->CheckBox1->setChecked(true);
        const int64_t width = view().visibleRows().front().to;
        form->CheckBox1->setChecked(false);
        return width;
    }
};

TEST_F(CharacterCases, HighlightLabelAndPieceAgreeAndNoPieceEndsInsideACharacter)
{
    if (corvane::kWindowsBuild)
        GTEST_SKIP() << "the cases click at cells measured with the Linux test fonts; the Windows build draws with other fonts";
    const QByteArray accents = utf8(u"e\u0301e\u0301e\u0301e\u0301e\u0301|");
    const QByteArray invisible = utf8(u"a\u200Bb\u00ADc|");
    const QByteArray wide = utf8(u"\u4E2D\u6587x");
    const QByteArray emoji = utf8(u"ab\r\n\U0001F600x");
    const QByteArray emoji16 = utf16le(u"ab\r\n\U0001F600x");
    const QByteArray accents16 = utf16le(u"e\u0301e\u0301|");
    const QByteArray words = utf8(u"alpha caf\u0065\u0301 gamma");
    const QByteArray thumbs = utf8(u"ab\U0001F44D\U0001F3FDcd");
    const QByteArray family = utf8(u"a\U0001F468\u200D\U0001F469\u200D\U0001F467b");
    const QByteArray flag = utf8(u"\U0001F389\U0001F1E9\U0001F1EAx");
    const int64_t width = wrapWidth();
    const QByteArray atWrap = QByteArray(width - 1, 'a') + utf8(u"\U0001F600b");
    const Case cases[] = {
        {"just left of the '|' after five accented letters", accents, Action::Click, {11, 1}, -2, 15},
        {"just right of the third accented letter's left edge", accents, Action::Click, {5, 1}, 2, 6},
        {"Right twice over letters with accents", accents, Action::RightKeys, {}, 2, 6},
        {"left of 'c' after a zero-width space and a soft hyphen", invisible, Action::Click, {5, 1}, -2, 7},
        {"on the zero-width space's own cell, right half", invisible, Action::Click, {3, 1}, -2, 4},
        {"in the right half of a wide character", wide, Action::Click, {2, 1}, -2, 3},
        {"in the left half of a wide character", wide, Action::Click, {2, 1}, 2, 3},
        {"UTF-8: in the right half of an emoji", emoji, Action::Click, {3, 2}, -2, 8},
        {"UTF-8: Down from column 2 onto an emoji", emoji, Action::ClickThenDown, {2, 1}, 1, 4},
        {"UTF-16: Down from column 2 onto an emoji", emoji16, Action::ClickThenDown, {2, 1}, 1, 10},
        {"UTF-16: in the right half of an emoji", emoji16, Action::Click, {3, 2}, -2, 14},
        {"UTF-16: left of '|' after letters with accents", accents16, Action::Click, {5, 1}, -2, 10},
        {"an emoji at a wrap starts the next row", atWrap, Action::Click, {width, 1}, 1, width - 1, true},
        {"an emoji at a wrap, its right half", atWrap, Action::Click, {width + 2, 1}, -2, width + 3, true},
        {"between a thumbs up and its skin tone", thumbs, Action::Click, {7, 1}, -2, 10},
        {"in the left half of a thumbs up with its skin tone", thumbs, Action::Click, {3, 1}, 2, 2},
        {"Right three times over a thumbs up with its skin tone", thumbs, Action::RightKeys, {}, 3, 10},
        {"in the right half of a family joined by U+200D", family, Action::Click, {10, 1}, -2, 19},
        {"in the left half of a family joined by U+200D", family, Action::Click, {2, 1}, 2, 1},
        {"in the right half of a flag after an emoji", flag, Action::Click, {7, 1}, -2, 12},
        {"a double-clicked word", words, Action::DoubleClick, {2, 1}, 1, 5},
        {"a double-clicked word with an accent", words, Action::DoubleClick, {8, 1}, 1, 12},
    };
    for (const Case &c : cases)
        check(c);
}

TEST_F(CharacterCases, AnEmojiAtAWrapIsDrawnWholeAtTheStartOfTheNextRow)
{
    const int64_t width = wrapWidth();
    driver().open(dir.write("wrap.txt", QByteArray(width - 1, 'a') + utf8(u"\U0001F600b")));
    form->CheckBox1->setChecked(true);
    const std::vector<corvane::ScreenRow> rows = view().visibleRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].to, width - 1);
    EXPECT_EQ(rows[1].units, QString::fromUtf16(u"\U0001F600b"));
    EXPECT_EQ(rows[1].columns, (std::vector<int64_t>{0, 2, 2, 3}));
    // Where the emoji is drawn, the caret stands before it, and after it.
    EXPECT_EQ(view().pointOf({width, 1})->y(), view().pointOf({width + 2, 1})->y());
    EXPECT_GT(view().pointOf({width + 2, 1})->x(), view().pointOf({width, 1})->x());
}

} // namespace
