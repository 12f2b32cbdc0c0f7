// Main_Widget: the panel's one window. It reads the camera once at start-up, puts the values on
// its sliders and fields, and hands every user action to camera control.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QVector>

#include <cstddef>
#include <string>

// Declared ahead with its underlying type, so SliderRow can hold a row here without the header
// that lists the rows.
enum CameraParameterRow : std::size_t;
class NcFramelessHelper;
class QLineEdit;
class QPushButton;
class QSlider;
class State_Button;
namespace Ui {
// Generated from the form; Main_Widget owns one through ui.
class Main_WidgetClass;
}
using MainWidgetUi = Ui::Main_WidgetClass;

// The camera's name as the search found it, and as the window shows it.
extern std::string camera_name;
extern QString camera_name_text;

// Builds itself from the form and fills its sliders from the camera before connecting them. It
// then turns presses, clicks, long clicks and keys on the six move buttons into start and stop
// calls, and slider and box changes into camera writes.
class Main_Widget : public QMainWindow {
    Q_OBJECT

public:
    explicit Main_Widget(QWidget* parent = nullptr);
    ~Main_Widget() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void btn_readme_clicked();
    void btn_left_clicked();
    void btn_right_clicked();
    void btn_top_clicked();
    void btn_bottom_clicked();
    void btn_tele_clicked();
    void btn_wide_clicked();
    void btn_reset_clicked();
    void btn_home_clicked();
    void btn_left_long_cliked();
    void btn_right_long_clicked();
    void btn_top_long_clicked();
    void btn_bottom_long_clicked();
    void btn_t_long_cliked();
    void btn_w_long_cliked();
    // These two log the sending push button, if there is one, and nothing more.
    void btn_n_long_clicked();
    void btn_f_long_clicked();
    void btn_left_pressed();
    void btn_right_pressed();
    void btn_top_pressed();
    void btn_bottom_pressed();
    void btn_tele_pressed();
    void btn_wide_pressed();
    void brightness_changed(int v);
    void contrast_changed(int v);
    void nr_changed(int v);
    void saturation_changed(int v);
    void sharpness_changed(int v);
    void gamma_changed(int v);
    void white_balance_changed(int v);
    void zoom_changed(int v);
    void frequency_changed(int index);
    void onStateChanged_flip(int state);
    void onStateChanged_mirror(int state);
    void slider_changed(int value);
    void btn_close_clicked();
    void btn_min_clicked();

private:
    // One slider with its echo field, its row in cameraParameters and the slot that writes it;
    // slider_rows lists all seven.
    struct SliderRow {
        QSlider* slider;
        QLineEdit* field;
        CameraParameterRow row;
        const char* slot;  // the value slot that writes the camera
    };
    // One move button: its image strip, the three slot strings handed to connect, the stop it
    // shares with the guard, and its Qt key.
    struct MoveButton {
        State_Button* button;
        const char* strip;
        const char* clicked_slot;
        const char* long_click_slot;
        const char* pressed_slot;
        // Ends the movement; tele and wide both point at ZoomStop.
        int (*stop)();
        int key;
    };
    QVector<SliderRow> slider_rows() const;
    QVector<MoveButton> move_buttons() const;
    // Static, since the mapping needs no widget.
    static int frequency_of(int powerline);
    void show_powerline(int powerline);
    void read_camera_into_widgets();
    void init_values();
    void init_click_connections();
    void init_state_buttons();
    void init_press_connections();
    void init_key_map();
    void guard_movements();
    void select_frequency_by_value(int value);
    void log_button_long_click(QPushButton* button);
    void log_button_release(QPushButton* button);

    // Both raw pointers are made in the constructor and deleted in the destructor.
    MainWidgetUi* ui;
    NcFramelessHelper* frameless_helper;
    // Drawn by paintEvent; it also sets the window's size.
    QPixmap background;
    // Maps a Qt key code to its move button; filled by init_key_map and read by both key handlers.
    QHash<int, State_Button*> key_map;
};
