// State_Button's click decisions: click versus long click, release position, the hold signal and
// keyboard activation by the base class.
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include "state_button.h"

namespace {

// A button whose hold time the test sets, so the threshold is met exactly and without waiting.
class ClockedButton : public State_Button {
public:
    // The hold time in milliseconds that the button reads at release instead of its own clock;
    // tests set it after the press and before the release.
    qint64 held = 0;

protected:
    // Ignores the timer started at the press and reports `held`, so a threshold of 2000 ms is met
    // at exactly 2000 without any waiting.
    qint64 held_milliseconds(const QElapsedTimer&) const override { return held; }
};

// Delivers the event synchronously; `buttons` holds the button only on a press, because after a
// release no button is down any more.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos,
               Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The default position (5, 5) lies inside every 40 x 20 button in these tests.
void press(QWidget* widget, QPoint pos = QPoint(5, 5), Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonPress, pos, button);
}

void release(QWidget* widget, QPoint pos = QPoint(5, 5), Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonRelease, pos, button);
}

// What one button emitted.
struct Spies {
    // Each spy counts only emissions after it is built, so a Spies object made before the press
    // sees the whole sequence.
    explicit Spies(State_Button* button)
        : pressed(button, SIGNAL(pressed())),
          clicked(button, SIGNAL(clicked(bool))),
          long_clicked(button, SIGNAL(long_clicked())),
          holding(button, SIGNAL(holding())) {}
    QSignalSpy pressed;
    QSignalSpy clicked;
    QSignalSpy long_clicked;
    QSignalSpy holding;
};

}  // namespace

class TestStateButton : public QObject {
    Q_OBJECT

private slots:
    void clickOrLongClick_data();
    void clickOrLongClick();
    void realClockDecides_data();
    void realClockDecides();
    void longClickModeSwitchedOnAfterPressGivesClick();
    void releasePosition_data();
    void releasePosition();
    void mouseNeverTogglesCheckedState();
    void otherButtonsStartNothing();
    void holdingCadence_data();
    void holdingCadence();
    void shortHoldGivesNoHolding();
    void keyboardActivationIsTheBaseClasss();
};

// The rows probe both sides of the threshold: it is inclusive, and with long-click mode off no
// hold length gives a long click.
void TestStateButton::clickOrLongClick_data() {
    QTest::addColumn<bool>("longMode");
    QTest::addColumn<int>("longTime");  // -1: never set
    QTest::addColumn<qint64>("held");
    QTest::addColumn<bool>("expectLong");

    // 1999 ms is one short of 2000, so the release is a plain click; 2000 and 2001 are long
    // clicks.
    QTest::newRow("2000 ms, held 1999") << true << 2000 << qint64(1999) << false;
    QTest::newRow("2000 ms, held 2000") << true << 2000 << qint64(2000) << true;
    QTest::newRow("2000 ms, held 2001") << true << 2000 << qint64(2001) << true;
    // The default threshold, left unset with -1, is shown by these two rows to be 3000 ms.
    QTest::newRow("default, held 2999") << true << -1 << qint64(2999) << false;
    QTest::newRow("default, held 3000") << true << -1 << qint64(3000) << true;
    // A threshold of 0 is met even by a hold of 0 ms.
    QTest::newRow("held 0, threshold 0") << true << 0 << qint64(0) << true;
    // With the mode off, even a hold five times the threshold stays a plain click.
    QTest::newRow("mode off, held 10 s") << false << 2000 << qint64(10000) << false;
    QTest::newRow("mode off, default, held 1 min") << false << -1 << qint64(60000) << false;
}

void TestStateButton::clickOrLongClick() {
    QFETCH(bool, longMode);
    QFETCH(int, longTime);
    QFETCH(qint64, held);
    QFETCH(bool, expectLong);

    ClockedButton button;
    button.resize(40, 20);
    button.set_long_click_enabled(longMode);
    if (longTime >= 0) {
        button.set_long_click_time(longTime);
    }
    Spies spies(&button);

    press(&button);
    QCOMPARE(spies.pressed.count(), 1);
    // Set only after the press, because only the reading at release decides.
    button.held = held;
    release(&button);

    QCOMPARE(spies.long_clicked.count(), expectLong ? 1 : 0);
    QCOMPARE(spies.clicked.count(), expectLong ? 0 : 1);
    // A plain click carries checked = false.
    if (!expectLong) {
        QCOMPARE(spies.clicked.at(0).at(0).toBool(), false);
    }
}

// Uses the real clock instead of ClockedButton, so the rows keep wide margins around the
// threshold.
void TestStateButton::realClockDecides_data() {
    QTest::addColumn<int>("longTime");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<bool>("expectLong");

    // Margins wide enough that a busy machine cannot turn one into the other.
    QTest::newRow("held well past the threshold") << 100 << 300 << true;
    // A hold of 0 skips the wait entirely, and the 60000 ms threshold lies far beyond any delay in
    // delivering the release.
    QTest::newRow("released long before the threshold") << 60000 << 0 << false;
}

void TestStateButton::realClockDecides() {
    QFETCH(int, longTime);
    QFETCH(int, holdMs);
    QFETCH(bool, expectLong);

    State_Button button;
    button.resize(40, 20);
    button.set_long_click_enabled(true);
    button.set_long_click_time(longTime);
    Spies spies(&button);

    press(&button);
    if (holdMs > 0) {
        QTest::qWait(holdMs);
    }
    release(&button);

    QCOMPARE(spies.long_clicked.count(), expectLong ? 1 : 0);
    QCOMPARE(spies.clicked.count(), expectLong ? 0 : 1);
}

// Threshold 0 and a 5000 ms hold would give a long click, yet the mode is switched on only after
// the press, so the release still gives a plain click.
void TestStateButton::longClickModeSwitchedOnAfterPressGivesClick() {
    ClockedButton button;
    button.resize(40, 20);
    button.set_long_click_time(0);
    Spies spies(&button);

    press(&button);
    button.set_long_click_enabled(true);
    button.held = 5000;
    release(&button);

    QCOMPARE(spies.clicked.count(), 1);
    QCOMPARE(spies.long_clicked.count(), 0);
}

void TestStateButton::releasePosition_data() {
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("inside");

    // The button is 40 x 20: columns 0..39, rows 0..19.
    QTest::newRow("centre") << QPoint(20, 10) << true;
    // The four corner pixels are inside; one pixel past any edge is outside.
    QTest::newRow("top-left pixel") << QPoint(0, 0) << true;
    QTest::newRow("bottom-right pixel") << QPoint(39, 19) << true;
    QTest::newRow("top-right pixel") << QPoint(39, 0) << true;
    QTest::newRow("bottom-left pixel") << QPoint(0, 19) << true;
    QTest::newRow("one right of the button") << QPoint(40, 10) << false;
    QTest::newRow("one below the button") << QPoint(20, 20) << false;
    QTest::newRow("one left of the button") << QPoint(-1, 10) << false;
    QTest::newRow("one above the button") << QPoint(20, -1) << false;
}

// The first round is a short hold and the second a long one on the same button; the spy counts add
// up across both rounds.
void TestStateButton::releasePosition() {
    QFETCH(QPoint, pos);
    QFETCH(bool, inside);

    ClockedButton button;
    button.resize(40, 20);
    button.set_long_click_enabled(true);
    button.set_long_click_time(2000);
    Spies spies(&button);

    press(&button);
    button.held = 100;
    release(&button, pos);
    QCOMPARE(spies.clicked.count(), inside ? 1 : 0);
    QCOMPARE(spies.long_clicked.count(), 0);

    press(&button);
    button.held = 2500;
    release(&button, pos);
    // Still the first round's count: a long click never also emits clicked, and a release outside
    // emits neither signal.
    QCOMPARE(spies.clicked.count(), inside ? 1 : 0);
    QCOMPARE(spies.long_clicked.count(), inside ? 1 : 0);
    // The button is no longer shown as pressed after a release, wherever the release happens.
    QVERIFY(!button.isDown());
}

// Even a checkable button stays unchecked after a mouse click, and its click reports false.
void TestStateButton::mouseNeverTogglesCheckedState() {
    State_Button button;
    button.resize(40, 20);
    button.setCheckable(true);
    Spies spies(&button);

    press(&button);
    release(&button);

    QCOMPARE(spies.clicked.count(), 1);
    QCOMPARE(spies.clicked.at(0).at(0).toBool(), false);
    QVERIFY(!button.isChecked());
}

// The 250 ms hold is long enough for holding signals at a 100 ms cadence, yet the right button
// starts nothing at all.
void TestStateButton::otherButtonsStartNothing() {
    State_Button button;
    button.resize(40, 20);
    Spies spies(&button);

    press(&button, QPoint(5, 5), Qt::RightButton);
    QTest::qWait(250);
    release(&button, QPoint(5, 5), Qt::RightButton);

    QCOMPARE(spies.pressed.count(), 0);
    QCOMPARE(spies.holding.count(), 0);
    QCOMPARE(spies.clicked.count(), 0);
    QCOMPARE(spies.long_clicked.count(), 0);
}

// Holding is checked with the long-click mode both off and on.
void TestStateButton::holdingCadence_data() {
    QTest::addColumn<bool>("longMode");
    QTest::newRow("long-click mode off") << false;
    QTest::newRow("long-click mode on") << true;
}

// The cadence is counted against timers of the test's own on the same event loop, never against
// the wall clock: a busy machine delays them all alike.
void TestStateButton::holdingCadence() {
    QFETCH(bool, longMode);

    State_Button button;
    button.resize(40, 20);
    button.set_long_click_enabled(longMode);
    Spies spies(&button);
    // Ticks once per hold interval, started with the press: the holdings keep pace with it.
    QTimer interval;
    interval.setInterval(100);
    int intervals = 0;
    connect(&interval, &QTimer::timeout, [&] { ++intervals; });
    // A tick short of one interval (coarse timers may fire up to 5 % early): the first holding
    // comes after it, never at the press.
    QTimer almost;
    almost.setTimerType(Qt::PreciseTimer);
    almost.setSingleShot(true);
    almost.setInterval(90);
    bool almostPassed = false;
    connect(&almost, &QTimer::timeout, [&] { almostPassed = true; });
    bool firstAfterAlmost = false;
    // The spy was connected first, when the Spies object was built, so when this slot runs the spy
    // already counts this emission, and a count of 1 marks the first holding.
    connect(&button, &State_Button::holding, [&] {
        if (spies.holding.count() == 1) {
            firstAfterAlmost = almostPassed;
        }
    });

    // Both timers start right before the press, so their ticks are counted from the press.
    almost.start();
    interval.start();
    press(&button);
    QTRY_VERIFY_WITH_TIMEOUT(intervals >= 5, 10000);
    const int whileHeld = spies.holding.count();
    const int ticks = intervals;
    release(&button);
    // Waiting three more intervals gives time for any holding that would still arrive after the
    // release.
    QTRY_VERIFY_WITH_TIMEOUT(intervals >= ticks + 3, 10000);

    const QString counted = QString("%1 holdings in %2 intervals").arg(whileHeld).arg(ticks);
    // A tolerance of one allows for a holding and a tick falling on either side of the moment the
    // counts are read.
    QVERIFY2(qAbs(whileHeld - ticks) <= 1, qPrintable(counted));
    QVERIFY(firstAfterAlmost);
    QCOMPARE(spies.holding.count(), whileHeld);  // none after the release
}

// A 40 ms hold ends before the first holding would come after about 100 ms.
void TestStateButton::shortHoldGivesNoHolding() {
    State_Button button;
    button.resize(40, 20);
    Spies spies(&button);

    QElapsedTimer hold;
    hold.start();
    press(&button);
    QTest::qWait(40);
    release(&button);
    // At 95 ms or more the hold came close to the first holding, so the result would prove
    // nothing.
    if (hold.elapsed() >= 95) {
        QSKIP("The machine was too busy to keep the hold short");
    }
    // Waits past the first interval, so a holding that the release failed to stop would show.
    QTest::qWait(200);

    QCOMPARE(spies.holding.count(), 0);
    QCOMPARE(spies.clicked.count(), 1);
}

void TestStateButton::keyboardActivationIsTheBaseClasss() {
    // Threshold 0: anything routed through the mouse handlers would come out as a long click.
    State_Button button;
    button.resize(40, 20);
    button.set_long_click_enabled(true);
    button.set_long_click_time(0);
    Spies spies(&button);

    // Space goes through the base class's keyboard handling, which emits pressed at once.
    QTest::keyPress(&button, Qt::Key_Space);
    QCOMPARE(spies.pressed.count(), 1);
    // 250 ms would give holdings and meet the 0 ms threshold if the key went through the mouse
    // path.
    QTest::qWait(250);
    QTest::keyRelease(&button, Qt::Key_Space);

    QCOMPARE(spies.clicked.count(), 1);
    QCOMPARE(spies.holding.count(), 0);
    QCOMPARE(spies.long_clicked.count(), 0);
}

QTEST_MAIN(TestStateButton)
#include "tst_state_button.moc"
