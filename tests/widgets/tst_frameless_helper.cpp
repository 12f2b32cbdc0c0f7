// NcFramelessHelper: edge bands and cursors, dragging (by the window itself where the platform
// cannot move it), edge resizing with the minimum size, and the life of its per-widget records.
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPolygon>
#include <QtTest>

#include <memory>
#include <new>

#include "nc_frameless_helper.h"

namespace {

// The tests put the right and bottom edge bands up to one pixel past the window, at column 500 and
// row 400.
const QRect kStart(100, 100, 400, 300);  // columns 100..499, rows 100..399

// The points a drag passes through after its press.
QPolygon points(std::initializer_list<QPoint> list) {
    // A whole path as one QPolygon fits in a single QTest data column.
    return QPolygon(QVector<QPoint>(list));
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint global,
               Qt::MouseButton button = Qt::NoButton, Qt::MouseButtons buttons = Qt::NoButton) {
    // The local position is the global one less the frame's top-left: global (102, 250) on kStart
    // gives local (2, 150). The event is sent straight to the widget, so no shown window is
    // needed.
    const QPoint local = global - widget->frameGeometry().topLeft();
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A hover move to `local` from (300, 150), as the widget receives it.
void sendHover(QWidget* widget, QPoint local) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 also takes the global position, mapped here from the local one; the old position is the
    // same in every call.
    QHoverEvent event(QEvent::HoverMove, local, widget->mapToGlobal(local), QPoint(300, 150));
#else
    QHoverEvent event(QEvent::HoverMove, local, QPoint(300, 150));
#endif
    QCoreApplication::sendEvent(widget, &event);
}

// A move with no button held, as mouse tracking delivers over the window.
void hover(QWidget* widget, QPoint global) {
    sendMouse(widget, QEvent::MouseMove, global);
}

void drag(QWidget* widget, QPoint from, const QPolygon& path,
          Qt::MouseButton button = Qt::LeftButton) {
    // The press names the button both as the one that changed and as held; moves carry it only as
    // held, and the release, at the last point or at the press point for an empty path, holds
    // nothing.
    sendMouse(widget, QEvent::MouseButtonPress, from, button, button);
    for (const QPoint& point : path) {
        sendMouse(widget, QEvent::MouseMove, point, Qt::NoButton, button);
    }
    sendMouse(widget, QEvent::MouseButtonRelease, path.isEmpty() ? from : path.last(), button,
              Qt::NoButton);
}

// The cursor shape the window shows; unsetting a window's cursor brings back the arrow.
Qt::CursorShape shownCursor(QWidget* widget) {
    return widget->cursor().shape();
}

// A frameless window watched by its own helper.
struct Watched {
    // Resize is on unless a test passes false; the helper is attached only after the geometry is
    // set.
    explicit Watched(bool resize = true) {
        window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
        window.setGeometry(kStart);
        helper.attachWidget(&window);
        helper.setResizeEnabled(resize);
    }
    // Declared before the helper, the window is destroyed after it, so the helper lets go of a
    // widget that still exists.
    QWidget window;
    NcFramelessHelper helper;
};

}  // namespace

class TestFramelessHelper : public QObject {
    Q_OBJECT

private slots:
    void edgeBands_data();
    void edgeBands();
    void hoverMoveUpdatesCursor();
    void cursorUnsetAwayFromEdgesAndOnLeave();
    void resize_data();
    void resize();
    void leftDragMoves_data();
    void leftDragMoves();
    void resizeDisabledNeverChangesCursor();
    void rightDragDoesNothing();
    void attachTwiceKeepsOneRecord();
    void maximisedShowsNoResizeCursor();
    void unwatchedWidgetIsIgnored();
    void helperDestructionReleasesWidgets();
    void destroyedWidgetDropsItsRecord();
};

// The left and top bands are six pixels deep, 100..105, while the right and bottom bands run from
// 495 and 395 to one past the window. A point in two bands gets SizeFDiag at the top-left and
// bottom-right, SizeBDiag at the top-right and bottom-left.
void TestFramelessHelper::edgeBands_data() {
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("cursor");

    // No band means the cursor is unset, which shows as the arrow.
    const int none = Qt::ArrowCursor;
    // Along the middle row: left band 100..105, right band 495..500.
    QTest::newRow("x 99") << QPoint(99, 250) << none;
    QTest::newRow("x 100") << QPoint(100, 250) << int(Qt::SizeHorCursor);
    QTest::newRow("x 105") << QPoint(105, 250) << int(Qt::SizeHorCursor);
    QTest::newRow("x 106") << QPoint(106, 250) << none;
    QTest::newRow("x 300") << QPoint(300, 250) << none;
    QTest::newRow("x 494") << QPoint(494, 250) << none;
    QTest::newRow("x 495") << QPoint(495, 250) << int(Qt::SizeHorCursor);
    QTest::newRow("x 500, one past the window") << QPoint(500, 250) << int(Qt::SizeHorCursor);
    QTest::newRow("x 501") << QPoint(501, 250) << none;
    // Along the middle column: top band 100..105, bottom band 395..400.
    QTest::newRow("y 99") << QPoint(300, 99) << none;
    QTest::newRow("y 100") << QPoint(300, 100) << int(Qt::SizeVerCursor);
    QTest::newRow("y 105") << QPoint(300, 105) << int(Qt::SizeVerCursor);
    QTest::newRow("y 106") << QPoint(300, 106) << none;
    QTest::newRow("y 394") << QPoint(300, 394) << none;
    QTest::newRow("y 395") << QPoint(300, 395) << int(Qt::SizeVerCursor);
    QTest::newRow("y 400") << QPoint(300, 400) << int(Qt::SizeVerCursor);
    QTest::newRow("y 401") << QPoint(300, 401) << none;
    // Corners.
    QTest::newRow("top-left") << QPoint(100, 100) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-left inner") << QPoint(105, 105) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-right outer") << QPoint(500, 400) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right") << QPoint(497, 102) << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom-left") << QPoint(102, 397) << int(Qt::SizeBDiagCursor);
    // (106, 105) is one column past the left band, leaving the top band alone; (105, 106) below is
    // the mirror case.
    QTest::newRow("top band only") << QPoint(106, 105) << int(Qt::SizeVerCursor);
    QTest::newRow("left band only") << QPoint(105, 106) << int(Qt::SizeHorCursor);
}

void TestFramelessHelper::edgeBands() {
    QFETCH(QPoint, pos);
    QFETCH(int, cursor);

    Watched watched;
    hover(&watched.window, pos);
    QCOMPARE(int(shownCursor(&watched.window)), cursor);
}

void TestFramelessHelper::hoverMoveUpdatesCursor() {
    Watched watched;
    // Local (2, 150) is global (102, 250) on kStart, inside the left band; a HoverMove, not only a
    // MouseMove, must set the cursor.
    const QPoint local(2, 150);  // on the left band
    sendHover(&watched.window, local);
    QCOMPARE(shownCursor(&watched.window), Qt::SizeHorCursor);
}

void TestFramelessHelper::cursorUnsetAwayFromEdgesAndOnLeave() {
    Watched watched;
    QWidget* window = &watched.window;

    hover(window, QPoint(102, 250));
    QCOMPARE(shownCursor(window), Qt::SizeHorCursor);
    hover(window, QPoint(300, 250));
    QCOMPARE(shownCursor(window), Qt::ArrowCursor);

    hover(window, QPoint(300, 398));
    QCOMPARE(shownCursor(window), Qt::SizeVerCursor);
    // Leave resets the cursor even though the last position was on the bottom band.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
    QCOMPARE(shownCursor(window), Qt::ArrowCursor);
}

// The dragged edge goes to the pointer, not by the pointer's travel: pressed at 498 and moved to
// 550, the right column becomes 550 and the width 550 - 100 + 1 = 451, not 452. A step below the
// minimum is dropped, not clamped: with a minimum width of 300 the step to 380 would give 281, so
// the width stays 351. Each axis is checked on its own, so a corner drag refused in width still
// moves the top to 150.
void TestFramelessHelper::resize_data() {
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPolygon>("path");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("expected");

    const QSize noMinimum(0, 0);
    QTest::newRow("right edge out")
        << QPoint(498, 250) << points({QPoint(550, 250)}) << noMinimum << QRect(100, 100, 451, 300);
    QTest::newRow("right edge in, beyond the band")
        << QPoint(498, 250) << points({QPoint(450, 250)}) << noMinimum << QRect(100, 100, 351, 300);
    QTest::newRow("right edge stops at the minimum width")
        << QPoint(498, 250) << points({QPoint(450, 250), QPoint(380, 250)}) << QSize(300, 0)
        << QRect(100, 100, 351, 300);
    // Moving to 50 would give a negative width, so the geometry is left as it was.
    QTest::newRow("right edge past the left edge")
        << QPoint(498, 250) << points({QPoint(50, 250)}) << noMinimum << kStart;
    // The left column goes to 150 while the right stays at 499, giving 499 - 150 + 1 = 350.
    QTest::newRow("left edge in") << QPoint(100, 250) << points({QPoint(150, 250)}) << noMinimum
                                  << QRect(150, 100, 350, 300);
    QTest::newRow("left edge at the minimum width")
        << QPoint(102, 250) << points({QPoint(150, 250)}) << QSize(400, 0) << kStart;
    QTest::newRow("top-left corner at the minimum width")
        << QPoint(102, 102) << points({QPoint(150, 150)}) << QSize(400, 0)
        << QRect(100, 150, 400, 250);
    QTest::newRow("top-left corner")
        << QPoint(102, 102) << points({QPoint(90, 80)}) << noMinimum << QRect(90, 80, 410, 320);
    QTest::newRow("top-right corner")
        << QPoint(498, 102) << points({QPoint(520, 90)}) << noMinimum << QRect(100, 90, 421, 310);
    QTest::newRow("bottom-left corner")
        << QPoint(102, 398) << points({QPoint(80, 420)}) << noMinimum << QRect(80, 100, 420, 321);
    QTest::newRow("bottom-right corner")
        << QPoint(498, 398) << points({QPoint(520, 420)}) << noMinimum << QRect(100, 100, 421, 321);
    QTest::newRow("top edge moves only the top")
        << QPoint(300, 102) << points({QPoint(320, 80)}) << noMinimum << QRect(100, 80, 400, 320);
    QTest::newRow("bottom edge stops at the minimum height")
        << QPoint(300, 398) << points({QPoint(300, 380), QPoint(300, 330)}) << QSize(0, 250)
        << QRect(100, 100, 400, 281);
    // The step to 200 would leave a height of 200, under 250, so the top stays at 120 with height
    // 280.
    QTest::newRow("top edge stops at the minimum height")
        << QPoint(300, 102) << points({QPoint(300, 120), QPoint(300, 200)}) << QSize(0, 250)
        << QRect(100, 120, 400, 280);
}

void TestFramelessHelper::resize() {
    QFETCH(QPoint, pressAt);
    QFETCH(QPolygon, path);
    QFETCH(QSize, minimum);
    QFETCH(QRect, expected);

    Watched watched;
    watched.window.setMinimumSize(minimum);
    // Setting a minimum may resize the window, so kStart is set again before the drag.
    watched.window.setGeometry(kStart);
    drag(&watched.window, pressAt, path);
    QCOMPARE(watched.window.frameGeometry(), expected);
}

// With resize off, presses on the edge bands are expected to move the window just as presses on
// its surface do.
void TestFramelessHelper::leftDragMoves_data() {
    QTest::addColumn<bool>("resize");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QPoint>("pressAt");

    QTest::newRow("resize on, surface") << true << false << QPoint(300, 250);
    QTest::newRow("resize off, surface") << false << false << QPoint(300, 250);
    QTest::newRow("resize off, corner band") << false << false << QPoint(102, 102);
    QTest::newRow("resize off, right band") << false << false << QPoint(498, 250);
    // A shown window has a platform window to ask for a system move; offscreen refuses it.
    QTest::newRow("shown, resize on, surface") << true << true << QPoint(300, 250);
    QTest::newRow("shown, resize off, corner band") << false << true << QPoint(102, 102);
}

void TestFramelessHelper::leftDragMoves() {
    QFETCH(bool, resize);
    QFETCH(bool, shown);
    QFETCH(QPoint, pressAt);

    Watched watched(resize);
    QWidget* window = &watched.window;
    if (shown) {
        window->show();
        // Once exposed, the window has a platform window to ask; the check below makes sure the
        // drag exercises the helper's own moving.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->frameGeometry(), kStart);
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
        QVERIFY2(!window->windowHandle()->startSystemMove(),
                 "this platform moves windows itself: the fallback is not reached");
#endif
    }
    // The window moves by the last point's offset from the press, (60, 50), whatever the point in
    // between.
    drag(window, pressAt, points({pressAt + QPoint(50, 20), pressAt + QPoint(60, 50)}));
    QCOMPARE(window->frameGeometry(), kStart.translated(60, 50));

    // Released: moving on drags nothing.
    sendMouse(window, QEvent::MouseMove, pressAt + QPoint(200, 200));
    QCOMPARE(window->frameGeometry(), kStart.translated(60, 50));
}

void TestFramelessHelper::resizeDisabledNeverChangesCursor() {
    Watched watched(false);
    QWidget* window = &watched.window;
    // The left band, the bottom-right corner and the top band all keep the arrow with resize off.
    for (const QPoint& pos : {QPoint(100, 250), QPoint(500, 400), QPoint(300, 102)}) {
        hover(window, pos);
        QCOMPARE(shownCursor(window), Qt::ArrowCursor);
    }
    sendHover(window, QPoint(2, 150));
    QCOMPARE(shownCursor(window), Qt::ArrowCursor);
}

void TestFramelessHelper::rightDragDoesNothing() {
    Watched watched;
    QWidget* window = &watched.window;
    // Right-button drags neither move from the surface nor resize from the right band.
    drag(window, QPoint(300, 250), points({QPoint(360, 300)}), Qt::RightButton);
    drag(window, QPoint(498, 250), points({QPoint(560, 250)}), Qt::RightButton);
    QCOMPARE(window->frameGeometry(), kStart);
}

void TestFramelessHelper::attachTwiceKeepsOneRecord() {
    Watched watched;
    QWidget* window = &watched.window;

    // A second record would forget the press in progress and drag nothing.
    sendMouse(window, QEvent::MouseButtonPress, QPoint(300, 250), Qt::LeftButton, Qt::LeftButton);
    // Re-attaching mid-press must keep the existing record, so the move of (10, 20) from the press
    // still carries the window by that much.
    watched.helper.attachWidget(window);
    sendMouse(window, QEvent::MouseMove, QPoint(310, 270), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window->frameGeometry(), kStart.translated(10, 20));
}

void TestFramelessHelper::maximisedShowsNoResizeCursor() {
    Watched watched;
    QWidget* window = &watched.window;

    hover(window, QPoint(102, 250));
    QCOMPARE(shownCursor(window), Qt::SizeHorCursor);
    // Once maximised, the left band of the new frame shows the arrow, replacing the cursor set a
    // moment before.
    window->setWindowState(Qt::WindowMaximized);
    const QRect frame = window->frameGeometry();
    hover(window, QPoint(frame.left() + 2, frame.center().y()));
    QCOMPARE(shownCursor(window), Qt::ArrowCursor);

    // A window maximised before any hover covers the case where no cursor was ever set.
    Watched fresh;
    fresh.window.setWindowState(Qt::WindowMaximized);
    const QRect freshFrame = fresh.window.frameGeometry();
    hover(&fresh.window, freshFrame.topLeft() + QPoint(1, 1));
    QCOMPARE(shownCursor(&fresh.window), Qt::ArrowCursor);
}

void TestFramelessHelper::unwatchedWidgetIsIgnored() {
    NcFramelessHelper helper;
    QWidget window;
    window.setGeometry(kStart);
    // Filtering its events without attachWidget is expected to leave both drag and hover without
    // effect.
    window.installEventFilter(&helper);
    drag(&window, QPoint(300, 250), points({QPoint(350, 300)}));
    hover(&window, QPoint(102, 250));
    QCOMPARE(window.frameGeometry(), kStart);
    QCOMPARE(shownCursor(&window), Qt::ArrowCursor);
}

void TestFramelessHelper::helperDestructionReleasesWidgets() {
    QWidget window;
    window.setGeometry(kStart);
    {
        NcFramelessHelper helper;
        helper.attachWidget(&window);
        // Attaching turns on mouse tracking and hover events; the helper's destruction at the
        // closing brace is expected to turn both off and end dragging.
        QVERIFY(window.testAttribute(Qt::WA_MouseTracking));
        QVERIFY(window.testAttribute(Qt::WA_Hover));
    }
    QVERIFY(!window.testAttribute(Qt::WA_MouseTracking));
    QVERIFY(!window.testAttribute(Qt::WA_Hover));
    drag(&window, QPoint(300, 250), points({QPoint(350, 300)}));
    QCOMPARE(window.frameGeometry(), kStart);
}

void TestFramelessHelper::destroyedWidgetDropsItsRecord() {
    // Two widgets built one after the other at the same address: a record left behind by the
    // first would be taken for the second's.
    alignas(QWidget) unsigned char storage[sizeof(QWidget)];
    // Held on the heap so it can be destroyed at a chosen point, after both widgets are gone.
    auto helper = std::make_unique<NcFramelessHelper>();

    QWidget* first = new (storage) QWidget;
    helper->attachWidget(first);
    // Called by hand because the storage is a local array; destroying the widget must drop the
    // helper's record for this address.
    first->~QWidget();

    QWidget* second = new (storage) QWidget;
    second->setGeometry(kStart);
    // A fresh widget at the reused address starts without tracking, so the check after attaching
    // shows that attaching took effect.
    QVERIFY(!second->testAttribute(Qt::WA_MouseTracking));
    helper->attachWidget(second);
    QVERIFY(second->testAttribute(Qt::WA_MouseTracking));
    drag(second, QPoint(300, 250), points({QPoint(350, 300)}));
    QCOMPARE(second->frameGeometry(), kStart.translated(50, 50));
    second->~QWidget();

    // Nothing watched is left for the helper to touch on its way out.
    helper.reset();
}

// QTEST_MAIN builds the application and runs each private slot; the moc include follows because
// the Q_OBJECT class lives in this file.
QTEST_MAIN(TestFramelessHelper)
#include "tst_frameless_helper.moc"
