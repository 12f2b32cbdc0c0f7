// MovementGuard: every movement that a press of a move button started is stopped when that press
// ends, wherever the pointer is let go and whatever takes the window away from the user.
#pragma once

#include <QHash>
#include <QObject>

class State_Button;

class MovementGuard : public QObject {
public:
    using Stop = int (*)();

    // Watches `window` for losing the keyboard focus, deactivation, minimising and closing.
    explicit MovementGuard(QWidget* window);

    // Guards the movement that a press of `button` starts and `stop` ends. The button's own
    // click and long-click slots must already be connected: they send the stop for a release
    // inside the button, and the guard only takes over where they are not called.
    void watch(State_Button* button, Stop stop);

    // Ends every press that holds a movement, without its click signals, and stops its axis.
    void stop_all();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stop(State_Button* button);

    QWidget* window_;
    QHash<State_Button*, Stop> stops_;
    QHash<State_Button*, bool> holding_;
};
