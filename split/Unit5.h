#pragma once
// The busy dialog shown while a split runs; its Cancel button asks the split
// to stop between two parts.
#include <QDialog>

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);

    bool AbortRequested = false;
};
