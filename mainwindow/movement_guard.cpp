// MovementGuard: stops a movement whose press ended outside its button or was cut short.
#include "movement_guard.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "state_button.h"

MovementGuard::MovementGuard(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

void MovementGuard::watch(State_Button* button, Stop stop) {
    stops_.insert(button, stop);
    connect(button, &QAbstractButton::pressed, this, [this, button] { holding_[button] = true; });
    // Connected after the window's own slots, which have sent the stop by then.
    connect(button, &QAbstractButton::clicked, this, [this, button] { holding_[button] = false; });
    connect(button, &State_Button::long_clicked, this,
            [this, button] { holding_[button] = false; });
    button->installEventFilter(this);
}

void MovementGuard::stop_all() {
    for (auto held = holding_.begin(); held != holding_.end(); ++held) {
        if (!held.value()) {
            continue;
        }
        State_Button* button = held.key();
        // A release away from the button ends its press without any click signal.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1.0, -1.0), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        button->mouseReleaseEvent(&release);
        stop(button);
    }
}

bool MovementGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::FocusOut:
            case QEvent::WindowDeactivate:
            case QEvent::Close:
                stop_all();
                break;
            case QEvent::WindowStateChange:
                if (window_->isMinimized()) {
                    stop_all();
                }
                break;
            default:
                break;
        }
        return false;
    }
    // Only releases matter. A button being destroyed still sends other events through here,
    // when it is no longer a State_Button and must not be cast to one.
    if (event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* button = static_cast<State_Button*>(watched);
    if (holding_.value(button)) {
        auto* release = static_cast<QMouseEvent*>(event);
        // The button clicks only for a release inside it; outside, the stop is ours to send.
        if (release->button() == Qt::LeftButton && !button->rect().contains(release->pos())) {
            stop(button);
        }
    }
    return false;
}

void MovementGuard::stop(State_Button* button) {
    holding_[button] = false;
    stops_.value(button)();
}
