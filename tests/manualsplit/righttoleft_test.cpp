// Right-to-left text on the manual split page as its readers see it: a
// Hebrew or Arabic word is drawn right to left (its first letter rightmost)
// and Arabic letters joined; a click inside a letter selects up to the side
// of it that was clicked, which is the byte offset before or after it; the
// highlight covers the letters selected where they are drawn.
#include "../faults/manual_split_driver.h"
#include "manualsplit/shapedrows.h"
#include "support/window_fixture.h"
#include "widgets/viewcolours.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <gtest/gtest.h>

#include <memory>

using corvane::TextPosition;

namespace {

struct RightToLeft : corvane::test::WindowTest {
    void SetUp() override
    {
        form->resize(700, 500);
        WindowTest::SetUp();
        driver().show();
    }
    corvane::test::ManualSplitDriver driver() { return {*form, dialogs}; }
    corvane::LargeTextView &view() { return *form->SynEdit1; }

    // Skips unless a font draws the script.
    bool fontFor(QFontDatabase::WritingSystem script)
    {
        return !QFontDatabase::families(script).isEmpty();
    }
    int xOf(int64_t unit) { return view().pointOf({unit + 1, 1}).value().x(); }
    // A click at x on the row that shows unit `unit` of line 1.
    void clickAt(int x, int64_t unit = 0)
    {
        view().setFocus();
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, QPoint(x, view().pointOf({unit + 1, 1})->y() + 4));
    }
};

TEST_F(RightToLeft, ClicksInsideEachLetterSelectUpToTheSideClicked)
{
    if (!fontFor(QFontDatabase::Hebrew) || !fontFor(QFontDatabase::Arabic))
        GTEST_SKIP() << "no font for Hebrew or Arabic on this platform";
    // The letters [first, last) looked at: those whose carets on both sides
    // lie inside the run (at its ends a caret stands beside the text
    // before or after it).
    const QString hebrew = QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD");
    const struct {
        const char *what;
        QString line;
        int64_t first, last;
        bool wordWrap = false;
    } cases[] = {
        {"Hebrew after Latin", "ab " + hebrew + " cd", 4, 6},
        {"a line of Hebrew words", QString::fromUtf16(u"\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5"), 1, 6},
        {"Arabic after Latin", QString::fromUtf16(u"ab \u0645\u0631\u062D\u0628\u0627 cd"), 4, 7},
        {"Hebrew in a row that word wrap begins", QString(150, 'a') + " " + hebrew + " cd", 152, 154, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = c.line.toUtf8();
        form->CheckBox1->setChecked(c.wordWrap);
        driver().open(dir.write("rtl.txt", bytes));
        // The row that shows the letters is shaped (with word wrap, one
        // that begins inside the line).
        for (const corvane::ScreenRow &row : view().visibleRows()) {
            if (row.from <= c.first && c.first < row.to) {
                ASSERT_TRUE(row.shape);
                EXPECT_EQ(row.from > 0, c.wordWrap);
            }
        }
        // Inside the run the carets stand right to left.
        for (int64_t at = c.first; at < c.last; ++at)
            EXPECT_GT(xOf(at), xOf(at + 1)) << "before unit " << at;
        // Letter `at` lies between the carets before it (right) and after it
        // (left): a click in its right quarter selects up to before it, one
        // in its left quarter up to after it.
        for (int64_t at = c.first; at < c.last; ++at) {
            const int right = xOf(at);
            const int left = xOf(at + 1);
            const int quarter = std::max(1, (right - left) / 4);
            for (const auto &[x, units] : {std::pair{right - quarter, at}, std::pair{left + quarter, at + 1}}) {
                clickAt(x, at);
                EXPECT_EQ(view().caretXY(), (TextPosition{units + 1, 1})) << "x " << x;
                EXPECT_EQ(view().selLength(), c.line.left(units).toUtf8().size()) << "x " << x;
            }
        }
    }
}

TEST_F(RightToLeft, TheHighlightCoversTheLettersSelectedWhereTheyAreDrawn)
{
    if (!fontFor(QFontDatabase::Hebrew))
        GTEST_SKIP() << "no font for Hebrew on this platform";
    const QString line = QString::fromUtf16(u"ab \u05E9\u05DC\u05D5\u05DD cd");
    driver().open(dir.write("rtl.txt", line.toUtf8()));
    // Up to after the second letter: it is selected where it is drawn, the
    // third (left of it) is not; the Latin letters before the word are.
    clickAt(xOf(5) + std::max(1, (xOf(4) - xOf(5)) / 4));
    ASSERT_EQ(view().caretXY(), (TextPosition{6, 1}));
    const QImage shot = view().viewport()->grab().toImage();
    const QColor selected = corvane::viewColours(view().palette(), corvane::SelectionLook::Black).selectionBackground;
    const int y = view().pointOf({1, 1})->y() + 1;
    const auto isSelected = [&](int x) { return shot.pixelColor(x, y) == selected; };
    EXPECT_TRUE(isSelected((xOf(4) + xOf(5)) / 2)) << "the second letter";
    EXPECT_FALSE(isSelected((xOf(5) + xOf(6)) / 2)) << "the third letter";
    EXPECT_TRUE(isSelected((xOf(0) + xOf(1)) / 2)) << "the first Latin letter";
    EXPECT_FALSE(isSelected((xOf(8) + xOf(9)) / 2)) << "the Latin letter after the word";
}

TEST_F(RightToLeft, ArabicLettersAreDrawnJoined)
{
    if (!fontFor(QFontDatabase::Arabic))
        GTEST_SKIP() << "no font for Arabic on this platform";
    // Five letters that join: their forms inside a word are not those each
    // takes alone.
    const QString word = QString::fromUtf16(u"\u0645\u062D\u0645\u062F");
    driver().open(dir.write("arabic.txt", ("ab " + word + " cd").toUtf8()));
    const auto shape = std::dynamic_pointer_cast<const corvane::ShapedRow>(view().visibleRows().front().shape);
    ASSERT_TRUE(shape);
    QList<quint32> drawn;
    QList<quint32> alone;
    for (const QGlyphRun &run : shape->glyphRuns()) {
        drawn += run.glyphIndexes();
        for (const QChar letter : word) {
            const QList<quint32> glyph = run.rawFont().glyphIndexesForString(QString(letter));
            if (run.rawFont().supportsCharacter(letter))
                alone += glyph;
        }
    }
    ASSERT_FALSE(alone.isEmpty()) << "no font drew the letters";
    int joinedForms = 0;
    for (const quint32 glyph : drawn)
        joinedForms += !alone.contains(glyph) && glyph != 0 ? 1 : 0;
    EXPECT_GE(joinedForms, 2);
}

} // namespace
