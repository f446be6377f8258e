#pragma once
// The line that tells how far a run is ("Part k of n · ..."). A screen
// reader reads the line as the label's name and hears of each change of it,
// as often as the line changes and no more.
#include <QLabel>

namespace corvane {

class ProgressLineLabel : public QLabel {
    Q_OBJECT
public:
    // `hideWhenEmpty`: a page's line is hidden while no run is told, its
    // room of one line kept, so that nothing moves when it shows.
    ProgressLineLabel(QWidget *parent, const QString &objectName, bool hideWhenEmpty);

    // Shows `line`; an empty line clears it.
    void showLine(const QString &line);
    QString line() const { return text(); }

    // One line high whatever it shows; a long line never widens the window.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool hideWhenEmpty_;
};

} // namespace corvane
