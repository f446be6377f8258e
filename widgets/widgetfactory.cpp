#include "widgets/widgetfactory.h"

#include "widgets/comboboxaccessible.h"
#include "widgets/viewcolours.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

// The pictures live in a resource of this static library; naming its
// initialiser here keeps the linker from dropping it.
static void loadBundledPictures()
{
    Q_INIT_RESOURCE(corvane_icons);
}

namespace corvane::ui {

namespace {
// A list box that does not jump to an item when the user types its first letters.
class NoSearchList : public QListWidget {
public:
    using QListWidget::QListWidget;
    void keyboardSearch(const QString &) override {}
};

// Our own picture `name` in each size that is bundled.
QIcon bundledIcon(const QString &name)
{
    static const bool loaded = (loadBundledPictures(), true);
    Q_UNUSED(loaded);
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/corvane/icons/%1/%2.png").arg(size).arg(name);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

// A one-line edit that asks for room for a given text in whatever style and
// font it is shown, and never less than its design size.
class TextFittingLineEdit : public QLineEdit {
public:
    TextFittingLineEdit(QWidget *parent, QString fitText, QSize designSize)
        : QLineEdit(parent), fitText_(std::move(fitText)), designSize_(designSize)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // The inside as the edit lays out its text: a margin of 2 pixels
        // each side of the text and room for the cursor after it.
        const QFontMetrics metrics(font());
        const QMargins margins = textMargins();
        const QSize inside(metrics.horizontalAdvance(fitText_) + 2 * 2 + 1 + margins.left() + margins.right(),
                           metrics.height() + 2 * 1 + margins.top() + margins.bottom());
        QStyleOptionFrame option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_LineEdit, &option, inside, this).expandedTo(designSize_);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QString fitText_;
    QSize designSize_;
};

QString withoutMnemonic(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

// A push button that Enter presses as Space does, as buttons do on every
// desktop. (Qt leaves Enter to the default button of a dialog; the main
// window has none.) With a design size it keeps that size unless its caption
// needs more.
class DesktopButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    void setDesignSize(QSize size)
    {
        designSize_ = size;
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        const QSize needed = QPushButton::sizeHint();
        if (!designSize_.isValid())
            return needed;
        // The style's hint may ask for a width no caption needs (many ask
        // for 75 or 80 pixels at least): only the caption's own room counts.
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect = QRect(QPoint(0, 0), designSize_);
        const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        QSize caption(fontMetrics().horizontalAdvance(withoutMnemonic(text())), fontMetrics().height());
        if (!icon().isNull()) {
            caption.rwidth() += iconSize().width() + 4;
            caption.setHeight(std::max(caption.height(), iconSize().height()));
        }
        const QSize missing = (caption - contents.size()).expandedTo(QSize(0, 0));
        return designSize_ + missing;
    }
    QSize minimumSizeHint() const override { return designSize_.isValid() ? sizeHint() : QPushButton::minimumSizeHint(); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

private:
    QSize designSize_;
};

// A check box that draws an outline of its own around its box on a dark
// palette: styles draw the box in shades of the window's colour, which on a
// dark window leaves an unchecked box all but invisible.
class OutlinedCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QCheckBox::paintEvent(event);
        if (!isDarkPalette(palette()))
            return;
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        const QColor window = palette().color(QPalette::Window);
        QPainter painter(this);
        // Toward the active text colour also when the box is disabled: the
        // greyed caption says it is off, and the box must still be seen.
        painter.setPen(
            colourStandingOut(window, palette().color(QPalette::Active, QPalette::WindowText), kControlContrast));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
};

} // namespace

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption, const QString &iconName)
{
    auto *b = new DesktopButton(caption, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(withoutMnemonic(caption));
    b->setAutoDefault(false);
    if (!iconName.isEmpty())
        b->setIcon(themeIcon(iconName));
    return b;
}

void keepDesignSize(QPushButton &button, QSize designSize)
{
    if (auto *desktop = dynamic_cast<DesktopButton *>(&button)) {
        desktop->setDesignSize(designSize);
    } else {
        button.setMinimumSize(designSize);
        button.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

QLabel *label(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

QLineEdit *lineEdit(QWidget *parent, const QString &objectName, const QString &accessibleName, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setAccessibleName(withoutMnemonic(accessibleName));
    e->setReadOnly(readOnly);
    return e;
}

QLineEdit *lineEditFitting(QWidget *parent, const QString &objectName, const QString &accessibleName,
                           const QString &fitText, QSize designSize)
{
    auto *e = new TextFittingLineEdit(parent, fitText, designSize);
    e->setObjectName(objectName);
    e->setAccessibleName(withoutMnemonic(accessibleName));
    return e;
}

QCheckBox *checkBox(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *c = new OutlinedCheckBox(caption, parent);
    c->setObjectName(objectName);
    c->setAccessibleName(withoutMnemonic(caption));
    return c;
}

QComboBox *dropDownList(QWidget *parent, const QString &objectName, const QString &accessibleName)
{
    nameComboBoxesByTheirAccessibleName();
    auto *c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->setAccessibleName(accessibleName);
    c->setEditable(false);
    return c;
}

QListWidget *multiSelectList(QWidget *parent, const QString &objectName, const QString &accessibleName)
{
    auto *l = new NoSearchList(parent);
    l->setObjectName(objectName);
    l->setAccessibleName(withoutMnemonic(accessibleName));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

QWidget *panel(QWidget *parent, const QString &objectName)
{
    auto *w = new QWidget(parent);
    w->setObjectName(objectName);
    return w;
}

QIcon themeIcon(const QString &name)
{
    return QIcon::fromTheme(name, bundledIcon(name));
}

void fixPanelHeight(QWidget &panel, int designedHeight)
{
    const int needed = panel.layout() ? panel.layout()->minimumSize().height() : 0;
    panel.setFixedHeight(std::max(designedHeight, needed));
}

QIcon applicationIcon()
{
    return bundledIcon(QStringLiteral("corvane"));
}

namespace {

// Every character as wide as any other, measured: the font database's own
// fixed-pitch flag is unreliable for some monospaced families.
bool drawsFixedPitch(const QFont &font)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QStringLiteral("iiii")) == metrics.horizontalAdvance(QStringLiteral("WWWW"));
}

} // namespace

QFont fixedWidthFont()
{
    const QString named = QStringLiteral("Courier New");
    if (QFontDatabase::hasFamily(named))
        return QFont(named, 10);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    if (drawsFixedPitch(font))
        return font;
    // A desktop without a fixed-width font of its own (a bare platform
    // plugin answers with its general font): the columns of the text views
    // need one, so any installed family that draws every character alike.
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family))
            continue;
        const QFont candidate(family, 10);
        if (drawsFixedPitch(candidate))
            return candidate;
    }
    return font;
}

} // namespace corvane::ui
