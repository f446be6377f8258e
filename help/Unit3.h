#pragma once
// The help window: the help's start page, loaded afresh each time it shows.
#include <QDialog>

class QPushButton;
class QTextBrowser;
class QWidget;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    // The start page's address for the running program.
    static QUrl startPage();

    QWidget *Panel1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
};
