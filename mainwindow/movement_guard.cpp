// MovementGuard: stops a movement once nothing holds its press any more.
#include "movement_guard.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "state_button.h"

MovementGuard::MovementGuard(QWidget* window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
}

void MovementGuard::watch(State_Button* button, Stop stop, int key) {
    Press& press = m_presses[button];
    press.button = button;
    press.stop = stop;
    press.key = key;
    // Every pressed() sends a start, also when the held pointer comes back over the button.
    connect(button, &QAbstractButton::pressed, this,
            [this, button] { m_presses[button].running = true; });
    // Connected after the window's own slots, which have sent the stop by then.
    connect(button, &QAbstractButton::clicked, this,
            [this, button] { m_presses[button].running = false; });
    connect(button, &State_Button::long_clicked, this,
            [this, button] { m_presses[button].running = false; });
    button->installEventFilter(this);
}

void MovementGuard::stop_all() {
    for (Press& press : m_presses) {
        // Whatever held the press cannot end it here any more: its release goes elsewhere.
        press.mouse_held = false;
        press.key_held = false;
        if (!press.running) {
            continue;
        }
        // A release away from the button ends its press without any click signal.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1.0, -1.0), QCursor::pos(),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        press.button->mouseReleaseEvent(&release);
        stop(press);
    }
}

bool MovementGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        return filter_window(event);
    }
    // Looked up, never cast: a button being destroyed still sends events through here.
    auto found = m_presses.find(watched);
    if (found == m_presses.end()) {
        return false;
    }
    Press& press = found.value();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                press.mouse_held = true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            // Any button's release can end the button's press (State_Button clears it on every
            // release); only the left button's lets go of the mouse's hold.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                press.mouse_held = false;
            }
            return deliver_then_settle(watched, event, press);
        default:
            return false;
    }
}

bool MovementGuard::filter_window(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (Press* press = press_of_key(event)) {
                press->key_held = true;
            }
            break;
        case QEvent::KeyRelease:
            if (Press* press = press_of_key(event)) {
                press->key_held = false;
                return deliver_then_settle(m_window, event, *press);
            }
            break;
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate:
        case QEvent::Close:
            stop_all();
            break;
        case QEvent::WindowStateChange:
            if (m_window->isMinimized()) {
                stop_all();
            }
            break;
        default:
            break;
    }
    return false;
}

MovementGuard::Press* MovementGuard::press_of_key(QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) {
        return nullptr;
    }
    for (Press& press : m_presses) {
        if (press.key == key->key()) {
            return &press;
        }
    }
    return nullptr;
}

bool MovementGuard::deliver_then_settle(QObject* receiver, QEvent* event, Press& press) {
    // The receiver's own handling runs first, so that a release that clicks sends its own stop
    // and trace; QObject::event is the public door to the same handler the event loop calls.
    receiver->event(event);
    settle(press);
    return true;
}

void MovementGuard::settle(Press& press) {
    if (press.running && !press.mouse_held && !press.key_held) {
        stop(press);
    }
}

void MovementGuard::stop(Press& press) {
    press.running = false;
    press.stop();
}
