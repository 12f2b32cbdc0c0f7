// State_Button: the panel's push button that tells a click from a press-and-hold and draws one
// frame of a state image strip (normal, hover, pressed, disabled, checked) over itself.
#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>

#include <memory>

#include "qt_compat.h"

class QTimer;

class State_Button : public QPushButton {
    Q_OBJECT

public:
    explicit State_Button(QWidget* parent = nullptr);
    ~State_Button() override;

    // Loads the strip at `path`, made of `frame_count` frames of equal width side by side.
    void set_state_pixmap(const QString& path, int frame_count);
    void set_long_click_enabled(bool enabled);
    void set_long_click_time(int milliseconds);

    // Public because the main window's keys drive them with synthesised left-button events.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

signals:
    void long_clicked();
    void holding();

protected:
    void enterEvent(qt_compat::EnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    // Milliseconds the left button has been held; tests override it to drive the clock.
    virtual qint64 held_milliseconds(const QElapsedTimer& press_time) const;

private:
    QPixmap m_state_pixmap;
    int m_strip_loaded = 0;
    int m_frame_count = 1;
    int m_visual_state = 0;  // 0 normal, 1 hover, 2 pressed
    int m_frame_width = 0;
    int m_frame_height = 0;
    bool m_pressed = false;
    bool m_long_click_enabled = false;
    int m_long_click_time = 3000;
    std::unique_ptr<QElapsedTimer> m_press_time;
    std::unique_ptr<QTimer> m_hold_timer;
    const int m_hold_interval = 100;
};
