// MovementGuard: everything about a press in progress on a move button. A movement that a press
// started is stopped as soon as nothing holds it any more (no left mouse press on the button, no
// key of the button down), whatever order buttons, keys, focus and window state arrive in.
#pragma once

#include <QHash>
#include <QObject>

class QEvent;
class State_Button;

class MovementGuard : public QObject {
public:
    using Stop = int (*)();

    // Watches `window` for its keys, losing the keyboard focus, deactivation, minimising and
    // closing.
    explicit MovementGuard(QWidget* window);

    // Guards the movement that a press of `button`, by the mouse or by `key`, starts and `stop`
    // ends. The button's own click and long-click slots must already be connected: they send
    // the stop for a release inside the button, and the guard only takes over where they are
    // not called.
    void watch(State_Button* button, Stop stop, int key);

    // Ends every press that holds a movement, without its click signals, and stops its axis.
    void stop_all();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        State_Button* button = nullptr;
        Stop stop = nullptr;
        int key = 0;
        bool running = false;     // a start was sent and no stop since
        bool mouse_held = false;  // the left mouse button went down on the button
        bool key_held = false;    // the button's key is down
    };

    bool filter_window(QEvent* event);
    Press* press_of_key(QEvent* event);
    // Hands `event` to `receiver` now, then stops the press's movement if nothing holds it.
    bool deliver_then_settle(QObject* receiver, QEvent* event, Press& press);
    void settle(Press& press);
    void stop(Press& press);

    QWidget* m_window;
    QHash<QObject*, Press> m_presses;  // by button
};
