#pragma once
// The focus after a run goes back to the control that had it as the run
// started (the button that started it, when the user pressed it). A run
// greys its page's buttons, or the whole window, and the focus then leaves
// for the next control that takes it: the tabs, or a button where a stray
// Enter would act. As soon as the control is enabled again the focus comes
// back to it, unless the user has put it elsewhere meanwhile.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace corvane {

class FocusReturn : public QObject {
public:
    // Watches the control that has the focus of `window` now, if any.
    explicit FocusReturn(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> control_;
    // Where the focus went when the control was greyed (nothing, when the
    // whole window was); set while it waits to come back.
    QPointer<QWidget> movedTo_;
    bool waiting_ = false;
};

} // namespace corvane
