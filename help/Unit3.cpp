/*
 * Builds the modal help dialog, a text browser above a bar with the OK button, and loads the help
 * into it. Each show event runs FormShow, which centres the dialog and opens the address from
 * startPage. That address comes from helpIndexAddress, given the program's folder and the data
 * folders to search.
 */
#include "help/Unit3.h"

#include "help/about.h"
#include "widgets/widgetfactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>

TForm3::TForm3(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Help Info"));
    setModal(true);
    resize(792, 566);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(QStringLiteral("Help"));
    // Pages of the help are followed here; addresses on the web open in the
    // user's browser.
    WebBrowser1->setOpenLinks(true);
    WebBrowser1->setOpenExternalLinks(true);
    column->addWidget(WebBrowser1, 1);

    Panel1 = corvane::ui::panel(this, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(8, 5, 14, 5);
    bar->addStretch(1);
    BitBtn1 = corvane::ui::button(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn1->setIcon(corvane::ui::themeIcon(QStringLiteral("dialog-ok")));
    BitBtn1->setMinimumSize(120, 31);
    BitBtn1->setDefault(true);
    bar->addWidget(BitBtn1);
    column->addWidget(Panel1);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

QUrl TForm3::startPage()
{
    QString folder = QCoreApplication::applicationDirPath();
    // helpIndexCandidates appends "help/index.html" directly to this folder. Without the
    // separator, "/opt/app" would give "/opt/apphelp/index.html".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // With the program in /usr/bin, the folder put in front of these is /usr/share.
    QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // An installed program keeps its data beside its own prefix first.
    dataFolders.prepend(QDir::cleanPath(folder + QStringLiteral("../share")));
    return corvane::helpIndexAddress(folder, dataFolders);
}

void TForm3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm3::FormShow()
{
    // rect().center() is half the dialog's size, so the subtraction turns the screen's centre into
    // a top-left corner. Without a primary screen the position is left alone.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    WebBrowser1->clearHistory();
    WebBrowser1->setSource(startPage());
    // setSource does not load again an address that is already open, as when the dialog was closed
    // on the start page; reload reads the file anew.
    WebBrowser1->reload();
}
