// The movement invariant: random sequences (fixed seeds) of presses and releases of every mouse
// button inside and outside the six move buttons, moves out of and back into the button that
// holds the mouse, enter and leave, presses, auto-repeats and releases of the six keys, focus
// loss, deactivation, minimising and closing. After every sequence each axis that received a
// start has received a later stop, and no axis ever received more stops than starts, so no
// press was stopped twice.
#include <QLineEdit>
#include <QSlider>
#include <QtTest>

#include <map>
#include <random>
#include <vector>

#include "camera.h"
#include "camera_paths.h"
#include "main_widget.h"
#include "scripted_platform.h"
#include "state_button.h"
#include "window_test.h"

using scripted::Camera;
using scripted::ScriptedPlatform;
using test_support::kCameraPath;

namespace {

// The six move buttons and their keys.
struct Mover {
    const char* button;
    Qt::Key key;
};
const Mover kMoverTable[] = {{"btn_left", Qt::Key_Left}, {"btn_right", Qt::Key_Right},
                             {"btn_top", Qt::Key_Up},    {"btn_bottom", Qt::Key_Down},
                             {"btn_tele", Qt::Key_T},    {"btn_wide", Qt::Key_W}};
constexpr int kMovers = 6;  // entries of kMoverTable
constexpr int kSteps = 40;

// One relative write: the axis (pan 10, tilt 11, zoom 13) and +1/-1 for a start, 0 for a stop.
struct Move {
    int axis;
    int value;
};

}  // namespace

class tst_movement_invariant : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyStartIsStoppedOnce_data();
    void everyStartIsStoppedOnce();

private:
    State_Button* button(int mover) {
        return window->findChild<State_Button*>(QLatin1String(kMoverTable[mover].button));
    }
    void reopen();

    ScriptedPlatform* platform = nullptr;
    Main_Widget* window = nullptr;
    std::vector<Move> moves;
};

void tst_movement_invariant::init() {
    platform = new ScriptedPlatform({Camera(kCameraPath, "PTZ")});
    window = new Main_Widget;
    reopen();
    moves.clear();
    platform->onCall = [this](const std::string& call) {
        const std::string prefix = "dev0.ksPropertySet.Set(CameraControl,";
        if (call.compare(0, prefix.size(), prefix) != 0) {
            return;
        }
        const int axis = std::stoi(call.substr(prefix.size()));
        if (axis == 10 || axis == 11 || axis == 13) {
            moves.push_back({axis, std::stoi(call.substr(call.find("value=") + 6))});
        }
    };
}

void tst_movement_invariant::cleanup() {
    platform->onCall = nullptr;
    delete window;
    delete platform;
}

void tst_movement_invariant::reopen() {
    window->showNormal();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->setFocus(Qt::OtherFocusReason);
}

void tst_movement_invariant::everyStartIsStoppedOnce_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 100; ++seed) {
        QTest::addRow("seed %u", seed) << seed;
    }
}

void tst_movement_invariant::everyStartIsStoppedOnce() {
    QFETCH(unsigned, seed);
    std::mt19937 random(seed);
    const auto pick = [&random](unsigned n) { return static_cast<int>(random() % n); };

    int mouseOn = -1;  // the button that took the first press: it gets every mouse event
    Qt::MouseButtons held;
    std::vector<bool> keyDown(kMovers, false);
    QStringList steps;  // what was done, for the failure message
    std::vector<std::size_t> movesAfterStep;
    auto* slider = window->findChild<QSlider*>(QStringLiteral("slider_zoom"));
    const Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const char* const kButtonNames[] = {"left", "right", "middle"};

    // Sends a mouse event as Qt delivers it: to the button that holds the mouse, while it does.
    const auto send = [&](QEvent::Type type, int mover, Qt::MouseButton which, bool in) {
        State_Button* target = button(mover);
        const QPoint at = in ? QPoint(target->width() / 2, target->height() / 2)
                             : QPoint(target->width() + 20, target->height() / 2);
        if (type == QEvent::MouseButtonPress) {
            held |= which;
        } else if (type == QEvent::MouseButtonRelease) {
            held &= ~which;
        }
        QMouseEvent event(type, at, target->mapToGlobal(at), which, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    const auto release = [&](int buttonIndex, bool in) {
        send(QEvent::MouseButtonRelease, mouseOn, kButtons[buttonIndex], in);
        steps << QStringLiteral("release %1 on %2 %3")
                     .arg(kButtonNames[buttonIndex], kMoverTable[mouseOn].button,
                          in ? "inside" : "outside");
        if (held == Qt::NoButton) {
            mouseOn = -1;
        }
    };

    // Random steps; then every press still held is let go, and at last the window closes.
    for (int step = 0; step < kSteps + 2; ++step) {
        // Mouse presses, releases and moves come more often than window events.
        const int roll = pick(16);
        int kind = roll < 11 ? roll : roll < 14 ? 0 : 9;
        if (step == kSteps) {
            kind = 12;
        } else if (step == kSteps + 1) {
            kind = 11;
        }
        const int mover = pick(kMovers);
        const int which = pick(3);
        switch (kind) {
            case 0:  // a press of a mouse button, or the release of one held
            case 1:
                if (!(held & kButtons[which])) {
                    // The first press lands on the button and takes the mouse. A left press
                    // that lands outside starts nothing, yet the button clicks (and so stops) on
                    // an inside release: its own rule, not a press to guard.
                    const bool first = mouseOn < 0;
                    if (first) {
                        mouseOn = mover;
                    }
                    const bool in = first || which == 0 || pick(2) == 0;
                    send(QEvent::MouseButtonPress, mouseOn, kButtons[which], in);
                    steps << QStringLiteral("press %1 on %2 %3")
                                 .arg(kButtonNames[which], kMoverTable[mouseOn].button,
                                      in ? "inside" : "outside");
                } else {
                    release(which, pick(2) == 0);
                }
                break;
            case 9:  // the pointer moves out of or back into the button that holds the mouse
                if (mouseOn >= 0) {
                    const bool in = pick(2) == 0;
                    send(QEvent::MouseMove, mouseOn, Qt::NoButton, in);
                    steps << QStringLiteral("move %1 %2")
                                 .arg(kMoverTable[mouseOn].button, in ? "inside" : "outside");
                }
                break;
            case 10: {  // the pointer enters or leaves a button
                const bool enter = pick(2) == 0;
                QEvent event(enter ? QEvent::Enter : QEvent::Leave);
                QApplication::sendEvent(button(mover), &event);
                steps << QStringLiteral("%1 %2").arg(enter ? "enter" : "leave",
                                                     kMoverTable[mover].button);
                break;
            }
            case 2:
            case 3:
                if (!keyDown[mover]) {
                    QTest::keyPress(window, kMoverTable[mover].key);
                    keyDown[mover] = true;
                    steps << QStringLiteral("key press %1").arg(mover);
                } else {
                    QTest::keyRelease(window, kMoverTable[mover].key);
                    keyDown[mover] = false;
                    steps << QStringLiteral("key release %1").arg(mover);
                }
                break;
            case 4: {  // auto-repeat of a held key, or a stray release of one not held
                const bool repeat = keyDown[mover];
                QKeyEvent release(QEvent::KeyRelease, kMoverTable[mover].key, Qt::NoModifier,
                                  QString(), repeat);
                QApplication::sendEvent(window, &release);
                if (repeat) {
                    QKeyEvent press(QEvent::KeyPress, kMoverTable[mover].key, Qt::NoModifier,
                                    QString(), true);
                    QApplication::sendEvent(window, &press);
                }
                steps << QStringLiteral("%1 %2")
                             .arg(repeat ? "auto-repeat" : "stray release")
                             .arg(mover);
                break;
            }
            case 5:  // the keyboard focus goes to a slider and comes back
                slider->setFocus(Qt::TabFocusReason);
                window->setFocus(Qt::OtherFocusReason);
                steps << QStringLiteral("focus loss");
                break;
            case 6: {
                QEvent deactivate(QEvent::WindowDeactivate);
                QApplication::sendEvent(window, &deactivate);
                steps << QStringLiteral("deactivate");
                break;
            }
            case 7:
                window->showMinimized();
                reopen();
                steps << QStringLiteral("minimise");
                break;
            case 12: {  // the user lets go of everything
                QStringList released;
                const int first = pick(3);  // in any order
                for (int n = 0; n < 3; ++n) {
                    const int index = (first + n) % 3;
                    if (held & kButtons[index]) {
                        const bool in = pick(2) == 0;
                        released << QStringLiteral("%1 %2 %3")
                                        .arg(kButtonNames[index], kMoverTable[mouseOn].button,
                                             in ? "inside" : "outside");
                        send(QEvent::MouseButtonRelease, mouseOn, kButtons[index], in);
                    }
                }
                mouseOn = -1;
                for (int key = 0; key < kMovers; ++key) {
                    if (keyDown[key]) {
                        QTest::keyRelease(window, kMoverTable[key].key);
                        keyDown[key] = false;
                        released << QStringLiteral("key %1").arg(key);
                    }
                }
                steps << QStringLiteral("let go: ") + released.join(QStringLiteral(", "));
                break;
            }
            case 8:
            case 11:
                window->close();
                steps << QStringLiteral("close");
                if (step < kSteps) {
                    reopen();
                }
                break;
        }
        movesAfterStep.push_back(moves.size());
    }

    // Which step sent each write, for the failure message.
    const auto stepOf = [&](std::size_t write) {
        std::size_t step = 0;
        while (movesAfterStep[step] <= write)
            ++step;
        return step;
    };
    const auto describe = [&](const QString& what, std::size_t write) {
        QString text = what + QStringLiteral(" at step %1\n").arg(stepOf(write));
        for (int i = 0; i < steps.size(); ++i)
            text += QStringLiteral("  %1 %2\n").arg(i).arg(steps[i]);
        return text;
    };

    // No stop without a press that holds the axis, at any point.
    std::map<int, int> running;  // axis -> starts not yet stopped
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move& move = moves[i];
        if (move.value != 0) {
            ++running[move.axis];
            continue;
        }
        QVERIFY2(running[move.axis] > 0,
                 qPrintable(describe(
                     QStringLiteral("a stop on axis %1 that no press holds").arg(move.axis), i)));
        --running[move.axis];
    }
    // Once everything is let go, before the close, the last write to each axis is a stop.
    std::map<int, std::size_t> last;
    for (std::size_t i = 0; i < movesAfterStep[kSteps]; ++i) {
        last[moves[i].axis] = i;
    }
    for (const auto& [axis, write] : last) {
        QVERIFY2(moves[write].value == 0,
                 qPrintable(describe(QStringLiteral("axis %1 still moving").arg(axis), write)));
    }
}

WINDOW_TEST_MAIN(tst_movement_invariant)

#include "tst_movement_invariant.moc"
