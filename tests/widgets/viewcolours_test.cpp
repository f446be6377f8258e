// The text views' colours on light and dark palettes: the selection stands
// out from the text background, the gutter, the line at column 80 and the
// caret follow the palette, in the manual split view and the join editor.
#include "manualjoin/editorview.h"
#include "manualsplit/largetextview.h"
#include "support/temp_files.h"
#include "widgets/viewcolours.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace corvane;

namespace {

QPalette lightPalette()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

QPalette darkPalette(QColor base, QColor text, QColor highlight)
{
    QPalette p;
    p.setColor(QPalette::Window, base.lighter(125));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, base.lighter(125));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

const struct NamedPalette {
    const char *name;
    QPalette palette;
} kDarkPalettes[] = {
    {"dark grey, blue highlight", darkPalette(QColor(42, 42, 42), QColor(230, 230, 230), QColor(42, 130, 218))},
    {"black, navy highlight", darkPalette(QColor(0, 0, 0), QColor(255, 255, 255), QColor(0, 0, 128))},
    {"near black, grey text, dark highlight", darkPalette(QColor(20, 22, 26), QColor(190, 190, 190), QColor(50, 50, 60))},
};

} // namespace

TEST(Contrast, RatioOfKnownColourPairs)
{
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(90, 20, 200), QColor(90, 20, 200)), 1.0);
    // The darkest grey that passes on white and the lightest that fails.
    EXPECT_GE(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.5);
    EXPECT_LT(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.5);
    // The black selection on a near-black background that a dark palette
    // used to get.
    EXPECT_LT(contrastRatio(Qt::black, QColor(42, 42, 42)), 1.6);
}

TEST(ViewColours, LightPalettesKeepTheBlackSelectionOfTheSplitViewAndTheSystemsInTheEditor)
{
    const QPalette light = lightPalette();
    EXPECT_FALSE(isDarkPalette(light));
    const ViewColours split = viewColours(light, SelectionLook::Black);
    EXPECT_EQ(split.selectionBackground, QColor(Qt::black));
    EXPECT_EQ(split.selectionText, QColor(Qt::white));
    const ViewColours editor = viewColours(light, SelectionLook::System);
    EXPECT_EQ(editor.selectionBackground, light.color(QPalette::Highlight));
    EXPECT_EQ(editor.selectionText, light.color(QPalette::HighlightedText));
    for (const ViewColours &c : {split, editor}) {
        EXPECT_EQ(c.background, light.color(QPalette::Base));
        EXPECT_EQ(c.caret, light.color(QPalette::Text));
        EXPECT_GE(contrastRatio(c.gutterText, c.gutterBackground), kReadableContrast);
        EXPECT_NE(c.edgeLine, c.background);
    }
}

TEST(ViewColours, DarkPalettesGetASelectionThatStandsOutAndADarkGutter)
{
    for (const NamedPalette &p : kDarkPalettes) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(isDarkPalette(p.palette));
        for (SelectionLook look : {SelectionLook::Black, SelectionLook::System}) {
            const ViewColours c = viewColours(p.palette, look);
            EXPECT_GE(contrastRatio(c.selectionBackground, c.background), kReadableContrast);
            EXPECT_GE(contrastRatio(c.selectionText, c.selectionBackground), kReadableContrast);
            EXPECT_GE(contrastRatio(c.gutterText, c.gutterBackground), kReadableContrast);
            EXPECT_LT(contrastRatio(c.gutterBackground, c.background), 1.5) << "no light grey gutter";
            EXPECT_GE(contrastRatio(c.edgeLine, c.background), 1.3) << "the line at column 80 shows";
            EXPECT_EQ(c.caret, p.palette.color(QPalette::Text));
        }
    }
}

namespace {

// The colour of one pixel of a widget as it paints itself, as #rrggbb.
std::string pixelOf(QWidget &widget, QPoint at)
{
    return widget.grab().toImage().pixelColor(at).name().toStdString();
}

std::string nameOf(const QColor &colour) { return colour.name().toStdString(); }

} // namespace

TEST(ViewColours, TheSplitViewPaintsInThePalettesColours)
{
    test::TempFolder dir;
    for (const QPalette &palette : {lightPalette(), kDarkPalettes[0].palette}) {
        LargeTextView view;
        view.setPalette(palette);
        view.resize(400, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.loadFromFile(dir.write("colours.txt", "first line\r\n\r\nthird\r\n"));
        view.setSelStart({1, 3});
        view.setSelEnd({1, 1});
        const ViewColours c = viewColours(palette, SelectionLook::Black);
        QWidget &area = *view.viewport();
        // The gutter's left edge, the selected empty second line just right
        // of the gutter, and a spot far right of every line.
        const QPoint secondLine = view.pointOf({1, 2}).value() + QPoint(2, 3);
        EXPECT_EQ(pixelOf(area, QPoint(1, 3)), nameOf(c.gutterBackground));
        EXPECT_EQ(pixelOf(area, secondLine), nameOf(c.selectionBackground));
        EXPECT_EQ(pixelOf(area, QPoint(area.width() - 2, area.height() - 2)), nameOf(c.background));
    }
}

TEST(ViewColours, TheJoinEditorFollowsThePaletteAndItsChanges)
{
    EditorView view;
    QsciScintilla &editor = *view.component();
    auto expectColoursOf = [&editor](const QPalette &palette) {
        const ViewColours c = viewColours(palette, SelectionLook::System);
        EXPECT_EQ(editor.paper(), c.background);
        EXPECT_EQ(editor.color(), c.text);
        EXPECT_EQ(editor.edgeColor(), c.edgeLine);
        // Scintilla keeps colours as 0xBBGGRR.
        auto scintillaColour = [](const QColor &q) { return long(q.red() | q.green() << 8 | q.blue() << 16); };
        EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_STYLEGETBACK, QsciScintilla::STYLE_LINENUMBER),
                  scintillaColour(c.gutterBackground));
        EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_STYLEGETFORE, QsciScintilla::STYLE_LINENUMBER),
                  scintillaColour(c.gutterText));
        EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_GETCARETFORE), scintillaColour(c.caret));
    };
    expectColoursOf(editor.palette());
    // The desktop switches to a dark theme while the program runs.
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(kDarkPalettes[0].palette);
    QCoreApplication::processEvents(); // the change reaches the widgets as an event
    expectColoursOf(kDarkPalettes[0].palette);
    QApplication::setPalette(saved);
    QCoreApplication::processEvents();
    editor.setPalette(kDarkPalettes[1].palette);
    expectColoursOf(kDarkPalettes[1].palette);
}
