// NcFramelessHelper: one record per watched widget turns its mouse events into moves, edge
// resizes and resize cursors.
#include "nc_frameless_helper.h"

#include <QEvent>
#include <QHash>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include "qt_compat.h"

namespace {
// Width of the grab band along each edge; the band covers b + 1 pixels.
constexpr int kBorderWidth = 5;
}  // namespace

class FramelessWidgetRecord;

class FramelessHelperOptions {
public:
    QHash<QWidget*, FramelessWidgetRecord*> watched_widgets;
    bool resize_enabled = true;
};

// Which edges a point lies on.
struct EdgeHitState {
    bool on_edge = false;
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool top_left = false;
    bool bottom_left = false;
    bool top_right = false;
    bool bottom_right = false;

    // Every comparison inclusive, so the right and bottom bands reach one pixel past the rect.
    static EdgeHitState at(const QPoint& point, const QRect& rect) {
        const int px = point.x();
        const int py = point.y();
        const int x = rect.x();
        const int y = rect.y();
        const int w = rect.width();
        const int h = rect.height();
        EdgeHitState edges;
        edges.left = x <= px && px <= x + kBorderWidth;
        edges.right = x + w - kBorderWidth <= px && px <= x + w;
        edges.top = y <= py && py <= y + kBorderWidth;
        edges.bottom = y + h - kBorderWidth <= py && py <= y + h;
        edges.top_left = edges.top && edges.left;
        edges.bottom_left = edges.bottom && edges.left;
        edges.top_right = edges.top && edges.right;
        edges.bottom_right = edges.bottom && edges.right;
        edges.on_edge = edges.left || edges.right || edges.top || edges.bottom;
        return edges;
    }
};

class FramelessWidgetRecord {
public:
    FramelessWidgetRecord(FramelessHelperOptions* options, QWidget* widget)
        : options(options), widget(widget) {}

    void handle(QEvent* event);

    FramelessHelperOptions* options;
    bool left_pressed = false;
    QWidget* widget;
    QPoint drag_offset;
    EdgeHitState press_edges;
    EdgeHitState hover_edges;
    bool cursor_changed = false;

private:
    bool start_system_move();
    void update_cursor(const QPoint& global_pos);
    void move_step(const QPoint& global_pos);
    void resize_step(const QPoint& global_pos);
};

void FramelessWidgetRecord::handle(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return;
            }
            const QRect frame = widget->frameGeometry();
            const QPoint pressed_at = qt_compat::global_position(mouse).toPoint();
            press_edges = EdgeHitState::at(pressed_at, frame);
            drag_offset = pressed_at - frame.topLeft();
            const bool resizing = options->resize_enabled && press_edges.on_edge;
            // A move the compositor runs is not ours to follow: a stray move event would drag
            // the window a second time.
            left_pressed = resizing || !start_system_move();
            return;
        }
        case QEvent::MouseButtonRelease: {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
                return;
            }
            left_pressed = false;
            press_edges = EdgeHitState();
            return;
        }
        case QEvent::MouseMove: {
            const QPoint global_pos =
                qt_compat::global_position(static_cast<QMouseEvent*>(event)).toPoint();
            if (left_pressed) {
                // Decided at every move, so turning resizing off mid-drag makes the rest a move.
                if (options->resize_enabled && press_edges.on_edge) {
                    resize_step(global_pos);
                } else {
                    move_step(global_pos);
                }
            } else if (options->resize_enabled) {
                update_cursor(global_pos);
            }
            return;
        }
        case QEvent::Leave:
            if (!left_pressed) {
                widget->unsetCursor();
            }
            return;
        case QEvent::HoverMove:
            if (options->resize_enabled) {
                update_cursor(widget->mapToGlobal(
                    qt_compat::hover_position(static_cast<QHoverEvent*>(event))));
            }
            return;
        default:
            return;
    }
}

void FramelessWidgetRecord::update_cursor(const QPoint& global_pos) {
    if (widget->isFullScreen() || widget->isMaximized()) {
        if (cursor_changed) {
            widget->unsetCursor();
        }
        return;
    }
    hover_edges = EdgeHitState::at(global_pos, widget->frameGeometry());
    Qt::CursorShape shape;
    if (hover_edges.top_left || hover_edges.bottom_right) {
        shape = Qt::SizeFDiagCursor;
    } else if (hover_edges.top_right || hover_edges.bottom_left) {
        shape = Qt::SizeBDiagCursor;
    } else if (hover_edges.left || hover_edges.right) {
        shape = Qt::SizeHorCursor;
    } else if (hover_edges.top || hover_edges.bottom) {
        shape = Qt::SizeVerCursor;
    } else {
        if (cursor_changed) {
            widget->unsetCursor();
            cursor_changed = false;
        }
        return;
    }
    widget->setCursor(shape);
    cursor_changed = true;
}

// On Wayland a client cannot place its own window, so only the compositor can move it; a
// window manager on X11 moves it too. Platforms without either (a bare X server, offscreen)
// refuse, and the window then follows the pointer by itself.
bool FramelessWidgetRecord::start_system_move() {
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
    QWindow* handle = widget->windowHandle();
    return handle != nullptr && handle->startSystemMove();
#else
    return false;
#endif
}

void FramelessWidgetRecord::move_step(const QPoint& global_pos) {
    widget->move(global_pos - drag_offset);
}

void FramelessWidgetRecord::resize_step(const QPoint& global_pos) {
    const QRect old_rect = widget->frameGeometry();
    const int min_width = widget->minimumWidth();
    const int min_height = widget->minimumHeight();
    int left = old_rect.left();
    int top = old_rect.top();
    int right = old_rect.right();
    int bottom = old_rect.bottom();

    // The edges grabbed at the press keep following the pointer, even outside the band.
    if (press_edges.top_left) {
        left = global_pos.x();
        top = global_pos.y();
    } else if (press_edges.bottom_left) {
        left = global_pos.x();
        bottom = global_pos.y();
    } else if (press_edges.top_right) {
        right = global_pos.x();
        top = global_pos.y();
    } else if (press_edges.bottom_right) {
        right = global_pos.x();
        bottom = global_pos.y();
    } else if (press_edges.left) {
        left = global_pos.x();
    } else if (press_edges.right) {
        right = global_pos.x();
    } else if (press_edges.top) {
        top = global_pos.y();
    } else if (press_edges.bottom) {
        bottom = global_pos.y();
    }

    QRect new_rect(QPoint(left, top), QPoint(right, bottom));
    if (!new_rect.isValid()) {
        return;
    }
    // A step below the minimum size is undone for that direction as a whole.
    if (new_rect.width() < min_width) {
        if (new_rect.left() == old_rect.left()) {
            new_rect.setRight(old_rect.right());
        } else {
            new_rect.setLeft(old_rect.left());
        }
    }
    if (new_rect.height() < min_height) {
        if (new_rect.top() == old_rect.top()) {
            new_rect.setBottom(old_rect.bottom());
        } else {
            new_rect.setTop(old_rect.top());
        }
    }
    widget->setGeometry(new_rect);
}

NcFramelessHelper::NcFramelessHelper(QObject* parent)
    : QObject(parent), d(std::make_unique<FramelessHelperOptions>()) {}

NcFramelessHelper::~NcFramelessHelper() {
    for (auto it = d->watched_widgets.begin(); it != d->watched_widgets.end(); ++it) {
        QWidget* widget = it.key();
        widget->setAttribute(Qt::WA_MouseTracking, false);
        widget->setAttribute(Qt::WA_Hover, false);
        delete it.value();
    }
    d->watched_widgets.clear();
}

void NcFramelessHelper::attachWidget(QWidget* widget) {
    if (widget == nullptr || d->watched_widgets.contains(widget)) {
        return;
    }
    auto* record = new FramelessWidgetRecord(d.get(), widget);
    widget->setAttribute(Qt::WA_MouseTracking, true);
    widget->setAttribute(Qt::WA_Hover, true);
    d->watched_widgets.insert(widget, record);
    widget->installEventFilter(this);
    // A widget that goes before the helper takes its record with it, so no dangling pointer is
    // ever touched (nor mistaken for a new widget at the same address).
    connect(widget, &QObject::destroyed, this,
            [this, widget] { delete d->watched_widgets.take(widget); });
}

void NcFramelessHelper::setResizeEnabled(bool enabled) {
    d->resize_enabled = enabled;
}

bool NcFramelessHelper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Leave:
        case QEvent::HoverMove: {
            if (!watched->isWidgetType()) {
                break;
            }
            FramelessWidgetRecord* record =
                d->watched_widgets.value(static_cast<QWidget*>(watched), nullptr);
            if (record != nullptr) {
                record->handle(event);
            }
            break;
        }
        default:
            break;
    }
    return false;
}
