// Every page as the user sees it in other styles, fonts, palettes and on a
// small screen: each button and check box shows its caption whole and stays
// inside the window, and each check box stands out from the window in light
// and dark palettes. Every control of every page is looked at, so controls
// added later are held to the same.
#include "app/Unit1.h"
#include "support/scripted_dialogs.h"
#include "widgets/darkpalette.h"
#include "widgets/viewcolours.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace corvane;

namespace {

// The visible buttons and check boxes of the page shown and of the bar under
// the pages.
QList<QAbstractButton *> controlsInView(TForm1 &form)
{
    QList<QAbstractButton *> controls;
    for (QWidget *area : {form.PageControl1->currentWidget(), form.Panel1})
        for (QAbstractButton *button : area->findChildren<QAbstractButton *>())
            if ((qobject_cast<QPushButton *>(button) || qobject_cast<QCheckBox *>(button)) && button->isVisible())
                controls << button;
    return controls;
}

// Every page in front in turn, with the buttons that show only once a file
// is chosen shown.
template <typename Look> void onEveryPage(TForm1 &form, Look look)
{
    form.Edit5->setText(QStringLiteral("/data/merged.bin"));
    form.Edit3->setText(QStringLiteral("/data/joined.bin"));
    for (int page = 0; page < form.PageControl1->count(); ++page) {
        form.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        for (QAbstractButton *control : controlsInView(form))
            look(*control);
    }
}

// Where the style draws a button's caption, and what the caption (with its
// picture) needs there.
struct CaptionRoom {
    QRect contents;
    QSize needed;
};

CaptionRoom captionRoomOf(const QAbstractButton &control)
{
    QStyleOptionButton option;
    option.initFrom(&control);
    option.rect = control.rect();
    option.text = control.text();
    option.icon = control.icon();
    option.iconSize = control.iconSize();
    const QFontMetrics metrics = control.fontMetrics();
    QString text = control.text();
    text.remove(QLatin1Char('&'));
    QSize needed(metrics.horizontalAdvance(text), metrics.height());
    CaptionRoom room;
    if (qobject_cast<const QCheckBox *>(&control)) {
        room.contents = control.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &control);
    } else {
        room.contents = control.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &control);
        if (!control.icon().isNull()) {
            // The picture stands left of the caption, 4 pixels apart.
            needed.rwidth() += control.iconSize().width() + 4;
            needed.setHeight(std::max(needed.height(), control.iconSize().height()));
        }
    }
    room.needed = needed;
    return room;
}

std::string nameOf(const QWidget &widget) { return widget.objectName().toStdString(); }

struct Looks : ::testing::Test {
    const QFont originalFont = QApplication::font();
    const QString originalStyle = QApplication::style()->name();
    const QPalette originalPalette = QApplication::palette();

    void TearDown() override
    {
        QApplication::setStyle(QStyleFactory::create(originalStyle));
        QApplication::setFont(originalFont);
        QApplication::setPalette(originalPalette);
    }
};

} // namespace

TEST_F(Looks, EveryCaptionShowsWholeInsideTheWindowInEveryStyleFontAndOnASmallScreen)
{
    QFont large = originalFont;
    large.setPointSizeF(originalFont.pointSizeF() * 1.4);
    // A screen of 1024 x 600 leaves the window 1014 x 590 with its frame.
    const QSize smallScreenWindow(1014, 590 - 30);
    for (const QString &styleName : QStyleFactory::keys()) {
        QApplication::setStyle(QStyleFactory::create(styleName));
        for (const QFont &font : {originalFont, large}) {
            QApplication::setFont(font);
            test::ScriptedDialogs dialogs;
            TForm1 form(dialogs);
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            for (const bool small : {false, true}) {
                if (small)
                    form.resize(smallScreenWindow);
                SCOPED_TRACE(styleName.toStdString() + (font == large ? ", large font" : "")
                             + (small ? ", small screen" : ""));
                EXPECT_LE(form.minimumSizeHint().width(), smallScreenWindow.width());
                EXPECT_LE(form.minimumSizeHint().height(), smallScreenWindow.height());
                onEveryPage(form, [&](QAbstractButton &control) {
                    const CaptionRoom room = captionRoomOf(control);
                    EXPECT_GE(room.contents.width(), room.needed.width()) << nameOf(control);
                    EXPECT_GE(room.contents.height(), room.needed.height()) << nameOf(control);
                    const QRect inWindow(control.mapTo(&form, QPoint(0, 0)), control.size());
                    EXPECT_TRUE(form.rect().contains(inWindow)) << nameOf(control);
                });
            }
        }
    }
}

// An unchecked check box must stand out from the window around it: each side
// of its box has a line of pixels with enough contrast against the window.
// On the dark palette, where the style's own box (in shades of the window's
// colour) all but vanishes, that is the contrast controls need against their
// background (3:1, the usual accessibility guideline); the light palette
// keeps the style's own darker box.
TEST_F(Looks, EveryCheckBoxStandsOutFromTheWindowInLightAndDarkPalettes)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const struct {
        const char *name;
        QPalette palette;
        double contrast;
    } palettes[] = {{"light", fusion->standardPalette(), 1.5}, {"dark", ui::darkPalette(), kControlContrast}};
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto &p : palettes) {
        QApplication::setPalette(p.palette);
        test::ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        int boxes = 0;
        onEveryPage(form, [&](QAbstractButton &control) {
            auto *box = qobject_cast<QCheckBox *>(&control);
            if (!box)
                return;
            ++boxes;
            box->setChecked(false);
            const QImage image = box->grab().toImage();
            QStyleOptionButton option;
            option.initFrom(box);
            option.rect = box->rect();
            const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            const QColor window = box->palette().color(QPalette::Window);
            const qreal scale = image.devicePixelRatio();
            const auto contrastAt = [&](int x, int y) {
                return contrastRatio(image.pixelColor(int(x * scale), int(y * scale)), window);
            };
            // The mean contrast of the line `inward` pixels in from a side,
            // the best of the outer three.
            const auto side = [&](bool vertical, bool far) {
                double best = 0;
                for (int inward = 0; inward < 3; ++inward) {
                    double sum = 0;
                    const int count = vertical ? indicator.height() : indicator.width();
                    for (int i = 0; i < count; ++i) {
                        const int x = vertical ? (far ? indicator.right() - inward : indicator.left() + inward)
                                               : indicator.left() + i;
                        const int y = vertical ? indicator.top() + i
                                               : (far ? indicator.bottom() - inward : indicator.top() + inward);
                        sum += contrastAt(x, y);
                    }
                    best = std::max(best, sum / count);
                }
                return best;
            };
            for (const bool vertical : {false, true})
                for (const bool far : {false, true})
                    EXPECT_GE(side(vertical, far), p.contrast) << nameOf(*box) << " in the " << p.name << " palette";
        });
        EXPECT_GT(boxes, 0);
    }
}
