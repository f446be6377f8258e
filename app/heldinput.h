#pragma once
// User input that reaches the program while a split or join waits for a
// part or source to be copied: held, and handed on, in its order, at the
// run's next step that takes input (between parts or sources, and before
// the run enables anything again). Meanwhile the windows repaint, follow
// resizes and answer the window manager and accessibility tools; the window
// manager's close request is no input here and reaches the window at once.
//
// Held, in the form Qt delivers it to a window (where the desktop's input
// enters the program): mouse buttons and moves, wheel, keys, touch, tablet
// and context-menu requests; and, whatever they are aimed at, shortcuts and
// input-method text. While input is held the focus is told it wants every
// key, so that Qt matches no shortcut before the window sees the key: the
// key is held whole and matched when it is handed on, like any replayed key.
// Keys are held without being taken, so a key the system acts on itself
// when no window takes it still does so at once. Drags and drops are
// refused while input is held.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace corvane {

class HeldInput : public QObject {
public:
    // Holds input from its construction to its end.
    class Holding {
    public:
        explicit Holding(HeldInput &input);
        ~Holding();
        Holding(const Holding &) = delete;
        Holding &operator=(const Holding &) = delete;

    private:
        HeldInput &input_;
    };

    ~HeldInput() override;

    // Hands on what was held, in its order, to what it was aimed at, while
    // that still stands: a window still shown, a control still enabled.
    // Input aimed at a control disabled by now does nothing, as always.
    void handOn();
    // How many events wait to be handed on.
    qsizetype count() const { return qsizetype(held_.size()); }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    void hold(QObject *receiver, QEvent *event);

    std::vector<Held> held_;
    int holding_ = 0;
};

} // namespace corvane
