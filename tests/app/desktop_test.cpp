// The pictures on the buttons, the program's icon and the text views' font.
#include "widgets/widgetfactory.h"

#include "support/temp_files.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QList<QSize> kButtonSizes = {{16, 16}, {24, 24}, {32, 32}, {48, 48}};

// Runs a test with an icon theme of its own choosing and restores the
// desktop's theme afterwards.
struct IconTheme : ::testing::Test {
    QString savedName = QIcon::themeName();
    QStringList savedPaths = QIcon::themeSearchPaths();

    void useNoTheme()
    {
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
    }

    void TearDown() override
    {
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setThemeName(savedName);
    }
};

int paintedPixels(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    return painted;
}

} // namespace

TEST_F(IconTheme, EveryButtonNameHasABundledPictureSharpAtScaleOneAndTwo)
{
    useNoTheme();
    const char *names[] = {"document-open", "folder-open",   "document-save", "document-save-as",
                           "edit-cut",      "insert-object", "list-add",      "insert-text",
                           "go-jump",       "go-up",         "go-down",       "list-remove",
                           "edit-clear",    "edit-select-all", "help-contents", "help-about",
                           "window-close",  "dialog-ok",     "dialog-cancel"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const QIcon icon = corvane::ui::themeIcon(QString::fromLatin1(name));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.availableSizes(), kButtonSizes);
        // A 16-pixel button picture at twice the scale is drawn from the
        // 32-pixel file, not blown up from the small one.
        const QPixmap doubled = icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(doubled.size(), QSize(32, 32));
        EXPECT_GT(paintedPixels(icon.pixmap(16)), 16 * 16 / 10) << "the picture is nearly empty";
    }
}

TEST_F(IconTheme, AButtonShowsTheBundledPictureWhenNoThemeHasItsName)
{
    useNoTheme();
    auto b = std::unique_ptr<QPushButton>(
        corvane::ui::button(nullptr, QStringLiteral("BitBtn3"), QStringLiteral("Open File"),
                            QStringLiteral("document-open")));
    EXPECT_EQ(b->icon().availableSizes(), kButtonSizes);
    EXPECT_TRUE(corvane::ui::themeIcon(QStringLiteral("no-such-picture")).isNull());
}

TEST_F(IconTheme, TheDesktopsThemeWinsWhereItHasTheName)
{
    corvane::test::TempFolder folder;
    const QString theme = folder.path() + QStringLiteral("plain/");
    ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("16x16/actions")));
    corvane::test::writeAll(theme + QStringLiteral("index.theme"),
                            "[Icon Theme]\nName=plain\nDirectories=16x16/actions\n\n"
                            "[16x16/actions]\nSize=16\nType=Fixed\n");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(theme + QStringLiteral("16x16/actions/edit-cut.png")));
    QIcon::setThemeSearchPaths({folder.path()});
    QIcon::setThemeName(QStringLiteral("plain"));

    const QImage cut = corvane::ui::themeIcon(QStringLiteral("edit-cut")).pixmap(16).toImage();
    EXPECT_EQ(cut.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(corvane::ui::themeIcon(QStringLiteral("go-up")).availableSizes(), kButtonSizes)
        << "a name the theme lacks still gets the bundled picture";
}

TEST(ApplicationIcon, IsBundledInTheHicolorSizes)
{
    const QIcon icon = corvane::ui::applicationIcon();
    EXPECT_EQ(icon.availableSizes(),
              (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
}

TEST(ApplicationIcon, TheSmallSizesAreDrawnPixelByPixelNotScaledDown)
{
    // A picture scaled down from the large one has half-covered pixels at
    // its edges; one drawn for its size has none.
    const QIcon icon = corvane::ui::applicationIcon();
    for (int size : {16, 24}) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));
        int partly = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                partly += qAlpha(image.pixel(x, y)) != 0 && qAlpha(image.pixel(x, y)) != 255;
        EXPECT_EQ(partly, 0) << size << " pixels";
    }
}

TEST(FixedWidthFont, IsCourierNewWhereInstalledElseAFixedFontOfTheSystemAtTenPoints)
{
    const QFont font = corvane::ui::fixedWidthFont();
    EXPECT_EQ(font.pointSize(), 10);
    if (QFontDatabase::hasFamily(QStringLiteral("Courier New"))) {
        EXPECT_EQ(font.family(), QStringLiteral("Courier New"));
    }
    // Whatever the desktop offers, every character is as wide as any other
    // (the font database's own fixed-pitch flag is unreliable for some
    // monospaced families, and a bare platform plugin names its general
    // font as the fixed one).
    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")))
        << QFontInfo(font).family().toStdString();
}
