// The pages' layout as the window grows and in other styles and fonts.
#include "platform/system.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <memory>

using namespace corvane;

namespace {

// The room a one-line edit has for its text, as the edit lays it out.
int textRoomOf(const QLineEdit &edit)
{
    // The style works out the contents rectangle from this option, so it needs the frame width and
    // the sunken state of a framed edit; without them the frame could be left out and the room
    // come out too large.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    // QLineEdit keeps 2 pixels free on each side of its text, inside the contents and text
    // margins.
    return contents.marginsRemoved(edit.textMargins()).width() - 2 * 2;
}

// Layouts are redone through posted events, so sizes are only read after these have been handled.
void settle() { QCoreApplication::processEvents(); }

} // namespace

using Layout = test::WindowTest;

TEST_F(Layout, EveryPathBoxStretchesWithTheWindow)
{
    const struct {
        QWidget *page;
        QLineEdit *box;
    } boxes[] = {
        {form->TabSheet2, form->Edit1}, {form->TabSheet2, form->Edit8}, {form->TabSheet5, form->Edit4},
        {form->TabSheet5, form->Edit5}, {form->TabSheet3, form->Edit3},
    };
    const QSize start = form->size();
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        // Back to the common start, or each round would begin 300 pixels wider than the one
        // before.
        form->resize(start);
        // The page has to be the current one before measuring, since a tab widget doesn't keep the
        // layout of hidden pages up to date.
        form->PageControl1->setCurrentWidget(b.page);
        settle();
        const int before = b.box->width();
        form->resize(start + QSize(300, 0));
        settle();
        // The box must take all of the 300 pixels; sharing them with a neighbour in its row would
        // fail here.
        EXPECT_EQ(b.box->width(), before + 300);
    }
}

TEST_F(Layout, TheLineNumberBoxShowsItsHintWholeInEveryStyleAndFont)
{
    form->ManualSplitPoints1Click();
    QFont large = form->Edit2->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    for (const QString &name : QStyleFactory::keys()) {
        SCOPED_TRACE(name.toStdString());
        // A widget doesn't own the style set on it, so this pointer must keep it alive while the
        // box uses it.
        const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        form->Edit2->setStyle(style.get());
        for (const QFont &font : {form->font(), large}) {
            form->Edit2->setFont(font);
            settle();
            // The room inside the frame is compared, not the box's width, because frames and
            // margins differ from style to style.
            EXPECT_GE(textRoomOf(*form->Edit2), form->Edit2->fontMetrics().horizontalAdvance("Go To Line ..."));
            // Whatever the style and font, the box doesn't get smaller than 83 by 21 pixels.
            EXPECT_GE(form->Edit2->width(), 83);
            EXPECT_GE(form->Edit2->height(), 21);
        }
        // Takes the style off the box before the unique_ptr deletes it at the end of the round.
        form->Edit2->setStyle(nullptr);
    }
}

TEST_F(Layout, TheUnitListTellsItsUnitAndItsLabel)
{
    // A size has to be there first, as the unit list is disabled while the size box is empty.
    form->InBytes->setText(QStringLiteral("700"));
    form->ComboBox1->setCurrentIndex(2);
    // Qt's accessibility cache owns the interface, so it isn't deleted here.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(form->ComboBox1);
    ASSERT_NE(list, nullptr);
    // Named by its unit where Qt names lists so (Linux), by its label on Windows.
    EXPECT_EQ(list->text(QAccessible::Name), kWindowsBuild ? "Output Files Size:" : "MB");
    EXPECT_EQ(list->text(QAccessible::Value), "MB");
    EXPECT_EQ(list->role(), QAccessible::ComboBox);
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->object(), form->ComboBox1->view()) << "the list that drops down";

    // Labelled by the caption over the size and its unit.
    const auto labels = list->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    // Each relation is a pair of the related interface and the kind of relation; first is the
    // caption's interface.
    EXPECT_EQ(labels[0].first->object(), form->Label4);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), "Output Files Size:");
    EXPECT_TRUE(list->relations(QAccessible::Controlled).isEmpty());
}

// A desktop whose font is taller than the design allowed for: the panels
// grow instead of squeezing their rows, so no box or button is cut.
TEST(LayoutInALargeFont, ThePanelsGrowSoNoRowIsSqueezed)
{
    const QFont original = QApplication::font();
    QFont large = original;
    large.setPointSizeF(original.pointSizeF() * 1.6);
    // Set before the form is built, so that its panels are sized with the large font from the
    // start.
    QApplication::setFont(large);
    {
        // Declared before the form that is given it, so it is destroyed after the form. The block
        // ends both before the original font returns.
        test::ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.PageControl1->setCurrentWidget(form.TabSheet5);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QWidget *const rows[] = {form.Edit4, form.BitBtn26, form.Edit5, form.BitBtn27, form.Label8, form.Label11};
        for (const QWidget *w : rows) {
            SCOPED_TRACE(w->objectName().toStdString());
            // Below its minimum hint a widget can't show its text or frame whole, so a squeezed
            // row would show up as a smaller height here.
            EXPECT_GE(w->height(), w->minimumSizeHint().height());
        }
    }
    QApplication::setFont(original);
}
