// State_Button: press, release and hold handling, and the strip frame painted for each state.
#include "state_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>

#include "high_dpi_images.h"

namespace {
constexpr int kFrameNormal = 0;
constexpr int kFrameHover = 1;
constexpr int kFramePressed = 2;
constexpr int kFrameDisabled = 3;
constexpr int kFrameChecked = 4;
}  // namespace

State_Button::State_Button(QWidget* parent) : QPushButton(parent) {
    setStyleSheet("QPushButton{background:transparent;}");
}

State_Button::~State_Button() = default;

void State_Button::set_state_pixmap(const QString& path, int frame_count) {
    m_state_pixmap = load_pixmap_for_ratio(path, devicePixelRatioF());
    m_strip_loaded = 1;
    // A strip always has at least one frame; anything less would divide by zero.
    m_frame_count = frame_count < 1 ? 1 : frame_count;
    // Frames are laid out in logical pixels; a "@2x" strip has two device pixels to each. A strip
    // that could not be loaded has no ratio to divide by: it is 0 x 0.
    const QSize size = m_state_pixmap.isNull()
                           ? QSize(0, 0)
                           : m_state_pixmap.size() / m_state_pixmap.devicePixelRatioF();
    m_frame_width = size.width() / m_frame_count;
    m_frame_height = size.height();
}

void State_Button::set_long_click_enabled(bool enabled) {
    m_long_click_enabled = enabled;
}

void State_Button::set_long_click_time(int milliseconds) {
    m_long_click_time = milliseconds;
}

void State_Button::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        m_visual_state = kFramePressed;
        if (m_long_click_enabled) {
            m_press_time = std::make_unique<QElapsedTimer>();
            m_press_time->start();
        }
        update();
    }

    QPushButton::mousePressEvent(e);

    if (m_pressed) {
        // Started after the base class has emitted pressed(), so the first holding() comes a
        // full interval after the slots connected to pressed() have returned.
        auto timer = std::make_unique<QTimer>();
        connect(timer.get(), SIGNAL(timeout()), this, SIGNAL(holding()));
        m_hold_timer = std::move(timer);
        m_hold_timer->start(m_hold_interval);
    }
}

void State_Button::mouseReleaseEvent(QMouseEvent* e) {
    bool inside = false;
    if (m_pressed) {
        m_pressed = false;
        inside = rect().contains(e->pos());
        m_visual_state = kFrameNormal;
        update();
    }

    // A position outside every button: the base class only ends its pressed-down look and
    // never clicks or toggles; this class decides which click signal follows.
    QMouseEvent outside(e->type(), QPointF(-1.0, -1.0), qt_compat::global_position(e), e->button(),
                        e->buttons(), e->modifiers());
    QPushButton::mouseReleaseEvent(&outside);

    m_hold_timer.reset();

    // Taken out before emitting: a slot may delete this button.
    const std::unique_ptr<QElapsedTimer> press_time = std::move(m_press_time);
    if (!inside) {
        return;
    }
    // Long-click mode switched on after the press leaves no press time: that release is a click.
    if (m_long_click_enabled && press_time && held_milliseconds(*press_time) >= m_long_click_time) {
        emit long_clicked();
    } else {
        emit clicked(false);
    }
}

qint64 State_Button::held_milliseconds(const QElapsedTimer& press_time) const {
    return press_time.elapsed();
}

void State_Button::enterEvent(qt_compat::EnterEvent* e) {
    m_visual_state = kFrameHover;
    update();
    QWidget::enterEvent(e);
}

void State_Button::leaveEvent(QEvent* e) {
    m_visual_state = kFrameNormal;
    update();
    QWidget::leaveEvent(e);
}

void State_Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);

    if (m_strip_loaded != 1) {
        return;
    }
    int index = m_visual_state;
    if (!isEnabled()) {
        index = kFrameDisabled;
    } else if (isChecked()) {
        index = m_frame_count > kFrameChecked ? kFrameChecked : kFrameHover;
    }
    const int source_x = index < m_frame_count ? index * m_frame_width : 0;
    // The strip is cut in its own pixels and the frame painted at its logical size.
    const qreal ratio = m_state_pixmap.devicePixelRatioF();
    const QRectF source(source_x * ratio, 0, m_frame_width * ratio, m_frame_height * ratio);
    // Integer division truncates toward zero, also for a frame larger than the button.
    const QRectF target((width() - m_frame_width) / 2, (height() - m_frame_height) / 2,
                        m_frame_width, m_frame_height);
    painter.drawPixmap(target, m_state_pixmap, source);
}
