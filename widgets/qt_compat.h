// What Qt 5.15 and Qt 6 spell differently in the events the widgets read, one name for each.
#pragma once

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QtGlobal>

namespace qt_compat {

// The event that QWidget::enterEvent takes.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using EnterEvent = QEnterEvent;
#else
using EnterEvent = QEvent;
#endif

// Where the pointer is on the screen.
inline QPointF global_position(const QMouseEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->globalPosition();
#else
    return event->screenPos();
#endif
}

// Where the pointer hovers, in the widget's coordinates.
inline QPoint hover_position(const QHoverEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position().toPoint();
#else
    return event->pos();
#endif
}

}  // namespace qt_compat
