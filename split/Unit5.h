#pragma once
// The busy dialog shown while a split runs; its Cancel button asks the split
// to stop between two parts, and a line under its wait text tells how far the
// split is.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
namespace corvane {
class ProgressLineLabel;
}

class TForm5 : public QDialog {
    Q_OBJECT
public:
    // `parent` is the main window, over which the dialog is first centred.
    explicit TForm5(QWidget *parent = nullptr);

    // Set by Cancel (or Esc); cleared whenever the dialog is shown.
    bool AbortRequested = false;

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // Cancel
    // How far the split is, under the wait text.
    corvane::ProgressLineLabel *ProgressLine = nullptr;

    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void placeOverMainWindow();
    bool placed_ = false;
};
