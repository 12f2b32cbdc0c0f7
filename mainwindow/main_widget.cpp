// Main_Widget: start-up, the slots that drive the camera, the keys and the background.
#include "main_widget.h"

#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QUrl>

#include "camera.h"
#include "high_dpi_images.h"
#include "movement_guard.h"
#include "nc_frameless_helper.h"
#include "no_focus_delegate.h"
#include "state_button.h"
#include "ui_main_widget.h"

// Filled by GetCameraName in the constructor; camera_name_text holds the same name decoded for the
// widgets.
std::string camera_name;
QString camera_name_text;

namespace {

// Prefix of the compiled-in Qt resources: a path that starts with ":/" is looked up in the
// resource system, not on disk.
const char kResources[] = ":/Main_Widget/Resources/";

// Joins the prefix and a file name, so resource("bg22.png") gives
// ":/Main_Widget/Resources/bg22.png".
QString resource(const char* file) {
    return QString::fromLatin1(kResources) + QLatin1String(file);
}

// The name arrives in the encoding the camera back end produced it in.
QString decode_camera_name(const std::string& name) {
#ifdef Q_OS_WIN
    // On Windows the bytes are read in the system's local 8-bit code page.
    return QString::fromLocal8Bit(name.data(), static_cast<int>(name.size()));
#else
    // Elsewhere they are read as UTF-8, and an invalid sequence becomes a replacement character
    // instead of failing.
    return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
#endif
}

}  // namespace

// Order matters: setupUi makes the widgets the rest uses, the name is read before the device box
// shows it, and init_values runs before the init_* calls connect any signal.
Main_Widget::Main_Widget(QWidget* parent)
    : QMainWindow(parent), ui(new MainWidgetUi), frameless_helper(nullptr) {
    ui->setupUi(this);
    use_border_images_for_ratio(this);

    GetCameraName(camera_name);
    camera_name_text = decode_camera_name(camera_name);

    // Owned here and deleted in the destructor; resizing is off, so the window keeps the size set
    // from its background below.
    frameless_helper = new NcFramelessHelper;
    frameless_helper->attachWidget(this);
    frameless_helper->setResizeEnabled(false);

    // With no system frame and a translucent background, whatever the background pixmap leaves
    // transparent shows what lies behind the window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    background = load_pixmap_for_ratio(resource("bg22.png"), devicePixelRatioF());
    // The window takes the pixmap's size in device-independent pixels: a 2x pixmap of 800 by 600
    // pixels gives a 400 by 300 window.
    resize(background.size() / background.devicePixelRatioF());

    ui->cbo_device->clear();
    // The box lists only the one camera found, with item data 0.
    ui->cbo_device->addItem(camera_name_text, 0);
    ui->cbo_device->setItemDelegate(new NoFocusDelegate(this));

    init_values();
    init_click_connections();
    init_state_buttons();
    init_press_connections();
    init_key_map();
    guard_movements();

    // No button can take focus, so the window keeps it and the arrow keys, T and W reach
    // keyPressEvent instead of moving focus between buttons.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    setFocus(Qt::OtherFocusReason);
}

// Both were made with new in the constructor and neither is given a Qt parent that would delete
// it.
Main_Widget::~Main_Widget() {
    delete frameless_helper;
    delete ui;
}

// Fills every widget from the camera before any of its signals is connected, so start-up
// writes nothing back to the camera.
void Main_Widget::init_values() {
    // The fields only echo their sliders: they are read-only and have no context menu that could
    // paste into them.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        field->setReadOnly(true);
        field->setContextMenuPolicy(Qt::NoContextMenu);
    }

    ReadCameraParameters();
    SettleCamera();

    // Every range is set before any value, so setValue is not clamped by the form's own range; a
    // camera value of 300 on a form range of 0 to 100 would otherwise end at 100.
    const QVector<SliderRow> sliders = slider_rows();
    for (const SliderRow& slider : sliders) {
        slider.slider->setMinimum(cameraParameters[slider.row].minimum);
        slider.slider->setMaximum(cameraParameters[slider.row].maximum);
        slider.slider->setSingleStep(1);
    }
    SettleCamera();
    // These setValue calls emit valueChanged, but nothing is connected yet, so neither the field
    // slot nor a camera write runs, and the field is set by hand.
    for (const SliderRow& slider : sliders) {
        slider.slider->setValue(cameraParameters[slider.row].current);
        slider.field->setText(QString::number(cameraParameters[slider.row].current));
    }

    // Item indexes 0, 1 and 2 match the power-line values 0, 1 and 2, which frequency_changed
    // relies on when it writes the index.
    ui->cbo_frequency->clear();
    ui->cbo_frequency->addItem(QStringLiteral("OFF"), 0);
    ui->cbo_frequency->addItem(QStringLiteral("50HZ"), 50);
    ui->cbo_frequency->addItem(QStringLiteral("60HZ"), 60);
    ui->cbo_frequency->setItemDelegate(new NoFocusDelegate(this));
    show_powerline(cameraParameters[kRowPowerlineFrequency].current);

    connect(ui->cbo_frequency, SIGNAL(currentIndexChanged(int)), this,
            SLOT(frequency_changed(int)));

    for (const SliderRow& slider : sliders) {
        // slider_changed finds the slider's field through this property, so one slot serves all
        // seven sliders.
        slider.slider->setProperty("edit", QVariant::fromValue<QObject*>(slider.field));
        // The field first, so it shows the new number before the camera write starts.
        connect(slider.slider, SIGNAL(valueChanged(int)), this, SLOT(slider_changed(int)));
        connect(slider.slider, SIGNAL(valueChanged(int)), this, slider.slot);
    }
}

void Main_Widget::init_click_connections() {
    for (const MoveButton& move : move_buttons()) {
        // clicked follows the release of a press, so a click ends the movement that the press
        // started.
        connect(move.button, SIGNAL(clicked()), this, move.clicked_slot);
    }
    connect(ui->btn_home, SIGNAL(clicked()), this, SLOT(btn_home_clicked()));
    // Flip and mirror are written as soon as their check state changes.
    connect(ui->chk_flip, SIGNAL(stateChanged(int)), this, SLOT(onStateChanged_flip(int)));
    connect(ui->chk_mirror, SIGNAL(stateChanged(int)), this, SLOT(onStateChanged_mirror(int)));
    connect(ui->btn_reset, SIGNAL(clicked()), this, SLOT(btn_reset_clicked()));
    connect(ui->btn_min, SIGNAL(clicked()), this, SLOT(btn_min_clicked()));
    connect(ui->btn_close, SIGNAL(clicked()), this, SLOT(btn_close_clicked()));
    connect(ui->btn_readme, SIGNAL(clicked()), this, SLOT(btn_readme_clicked()));
}

void Main_Widget::init_state_buttons() {
    struct Strip {
        State_Button* button;
        const char* file;
        int frames;
        const char* long_click_slot;
    };
    QVector<Strip> strips;
    for (const MoveButton& move : move_buttons()) {
        // Each move button gets a three-frame strip; minimise and close get a single frame.
        strips.append({move.button, move.strip, 3, move.long_click_slot});
    }
    // Minimise and close take a long click as a click.
    strips.append({ui->btn_min, "min.png", 1, SLOT(btn_min_clicked())});
    strips.append({ui->btn_close, "close.png", 1, SLOT(btn_close_clicked())});
    for (const Strip& strip : strips) {
        strip.button->set_state_pixmap(resource(strip.file), strip.frames);
        strip.button->set_long_click_enabled(true);
        strip.button->set_long_click_time(2000);
        // Slots are joined by string, so a slot name that does not exist shows up only at run
        // time, and that long click then does nothing.
        connect(strip.button, SIGNAL(long_clicked()), this, strip.long_click_slot);
    }
}

void Main_Widget::init_press_connections() {
    for (const MoveButton& move : move_buttons()) {
        // A press starts the movement; it ends with the click, the long click or the guard.
        connect(move.button, SIGNAL(pressed()), this, move.pressed_slot);
    }
}

// Not part of the press connections: the guard makes sure a movement stops however its press ends.
void Main_Widget::guard_movements() {
    // Parented to this window, so Qt deletes it together with the window.
    auto* guard = new MovementGuard(this);
    for (const MoveButton& move : move_buttons()) {
        guard->watch(move.button, move.stop, move.key);
    }
}

void Main_Widget::init_key_map() {
    for (const MoveButton& move : move_buttons()) {
        // Feeds the key handlers; a key that is not inserted here reads back as nullptr.
        key_map.insert(move.key, move.button);
    }
}

// The six move buttons: strip, slots, the stop that ends their movement, and their key.
QVector<Main_Widget::MoveButton> Main_Widget::move_buttons() const {
    // The slot names are strings checked only when connect runs, so each must match a declared
    // slot letter for letter, spellings such as btn_left_long_cliked included. Tele and wide share
    // ZoomStop.
    return {
        {ui->btn_left, "left.png", SLOT(btn_left_clicked()), SLOT(btn_left_long_cliked()),
         SLOT(btn_left_pressed()), MoveLeftStop, Qt::Key_Left},
        {ui->btn_right, "right.png", SLOT(btn_right_clicked()), SLOT(btn_right_long_clicked()),
         SLOT(btn_right_pressed()), MoveRightStop, Qt::Key_Right},
        {ui->btn_top, "up.png", SLOT(btn_top_clicked()), SLOT(btn_top_long_clicked()),
         SLOT(btn_top_pressed()), MoveUpStop, Qt::Key_Up},
        {ui->btn_bottom, "down.png", SLOT(btn_bottom_clicked()), SLOT(btn_bottom_long_clicked()),
         SLOT(btn_bottom_pressed()), MoveDownStop, Qt::Key_Down},
        {ui->btn_tele, "tele.png", SLOT(btn_tele_clicked()), SLOT(btn_t_long_cliked()),
         SLOT(btn_tele_pressed()), ZoomStop, Qt::Key_T},
        {ui->btn_wide, "wide.png", SLOT(btn_wide_clicked()), SLOT(btn_w_long_cliked()),
         SLOT(btn_wide_pressed()), ZoomStop, Qt::Key_W},
    };
}

void Main_Widget::keyPressEvent(QKeyEvent* event) {
    // value() gives nullptr for a key with no button, and such a key goes to QMainWindow.
    State_Button* button = key_map.value(event->key());
    if (event->type() != QEvent::KeyPress || button == nullptr) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // A held key repeats its presses; only the first reaches the button, so the movement starts
    // once.
    if (event->isAutoRepeat()) {
        return;
    }
    // A left-button press at local point (1, 1) is handed to the button's own press handler, so a
    // key drives the same slots as the mouse.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1.0, 1.0), QCursor::pos(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    button->mousePressEvent(&press);
}

void Main_Widget::keyReleaseEvent(QKeyEvent* event) {
    State_Button* button = key_map.value(event->key());
    // Repeated releases of a held key go to QMainWindow, so only the real release reaches the
    // button and ends the movement.
    if (event->type() != QEvent::KeyRelease || button == nullptr || event->isAutoRepeat()) {
        QMainWindow::keyReleaseEvent(event);
        return;
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1.0, 1.0), QCursor::pos(),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    button->mouseReleaseEvent(&release);
}

// Only the background is drawn, at the origin; the child widgets paint themselves over it.
void Main_Widget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background);
}

void Main_Widget::log_button_long_click(QPushButton* button) {
    qDebug() << QDateTime::currentDateTime() << " button long click --->" << button->text();
}

void Main_Widget::log_button_release(QPushButton* button) {
    qDebug() << QDateTime::currentDateTime() << " button released --->" << button->text();
}

// findData gives -1 for a value with no item, and the selection then stays as it was. A changed
// selection emits currentIndexChanged and so writes the power-line value.
void Main_Widget::select_frequency_by_value(int value) {
    const int index = ui->cbo_frequency->findData(value);
    if (index >= 0) {
        ui->cbo_frequency->setCurrentIndex(index);
    }
}

// A relative URL, parsed tolerantly and handed to the desktop to open.
void Main_Widget::btn_readme_clicked() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("readme.txt"), QUrl::TolerantMode));
}

// The click comes with the release of the press that started the move, so it stops the move and
// logs the release.
void Main_Widget::btn_left_clicked() {
    MoveLeftStop();
    log_button_release(ui->btn_left);
}

void Main_Widget::btn_right_clicked() {
    MoveRightStop();
    log_button_release(ui->btn_right);
}

void Main_Widget::btn_top_clicked() {
    MoveUpStop();
    log_button_release(ui->btn_top);
}

void Main_Widget::btn_bottom_clicked() {
    MoveDownStop();
    log_button_release(ui->btn_bottom);
}

void Main_Widget::btn_tele_clicked() {
    ZoomStop();
    log_button_release(ui->btn_tele);
}

void Main_Widget::btn_wide_clicked() {
    ZoomStop();
    log_button_release(ui->btn_wide);
}

void Main_Widget::btn_reset_clicked() {
    // A camera not read at start-up is read first, so its defaults and reported flags are known.
    if (!cameraParametersRead) {
        read_camera_into_widgets();
    }
    // Only what the camera reported is a default; a row it did not report is left alone.
    for (const SliderRow& slider : slider_rows()) {
        if (cameraParameters[slider.row].reported) {
            // Signals are not blocked, so a value that differs emits valueChanged: the field shows
            // it and the value slot writes it. Brightness at 70 with a default of 50 shows "50"
            // and writes 50; a slider already at its default emits nothing.
            slider.slider->setValue(cameraParameters[slider.row].defaultValue);
        }
    }
    if (cameraParameters[kRowPowerlineFrequency].reported) {
        // A default that is none of the three choices selects OFF.
        const int frequency = frequency_of(cameraParameters[kRowPowerlineFrequency].defaultValue);
        // select_frequency_by_value writes the value to the camera only when the selection
        // actually changes.
        select_frequency_by_value(frequency < 0 ? 0 : frequency);
    }
    SetWhiteBalanceAuto(1);
    ResetPictureDefaults();
}

// The seven sliders with their fields, table rows and value slots, in the order a reset sets
// them.
QVector<Main_Widget::SliderRow> Main_Widget::slider_rows() const {
    // The 3dnr slider takes its range and value from row kRowHue, and its slot nr_changed calls
    // SetHue.
    return {
        {ui->slider_zoom, ui->edt_zoom, kRowZoom, SLOT(zoom_changed(int))},
        {ui->slider_brightness, ui->edt_brightness, kRowBrightness, SLOT(brightness_changed(int))},
        {ui->slider_contrast, ui->edt_contrast, kRowContrast, SLOT(contrast_changed(int))},
        {ui->slider_3dnr, ui->edt_3dnr, kRowHue, SLOT(nr_changed(int))},
        {ui->slider_saturation, ui->edt_saturation, kRowSaturation, SLOT(saturation_changed(int))},
        {ui->slider_sharpness, ui->edt_sharpness, kRowSharpness, SLOT(sharpness_changed(int))},
        {ui->slider_gamma, ui->edt_gamma, kRowGamma, SLOT(gamma_changed(int))}};
}

// The anti-flicker item data (0, 50, 60) of a power-line value (0 off, 1 50 Hz, 2 60 Hz), or -1
// for any other value.
int Main_Widget::frequency_of(int powerline) {
    // For example, power-line value 1 gives 50, the data of the 50HZ item, while 3 gives -1.
    switch (powerline) {
        case 0:
            return 0;
        case 1:
            return 50;
        case 2:
            return 60;
        default:
            return -1;
    }
}

// Shows the camera's current power-line value without writing it back; a value that is none of
// the three choices shows as 60HZ.
void Main_Widget::show_powerline(int powerline) {
    const int frequency = frequency_of(powerline);
    // A power-line value of 5 has no item: frequency_of gives -1, and the 60HZ item is selected.
    ui->cbo_frequency->setCurrentIndex(ui->cbo_frequency->findData(frequency < 0 ? 60 : frequency));
}

// The camera was not read at start-up (plugged in later): read it now and put the ranges and
// values it reports on the widgets, without writing anything back to it.
void Main_Widget::read_camera_into_widgets() {
    // Fills cameraParameters; a row the camera did not report leaves its widgets as they were.
    ReadCameraParameters();
    for (const SliderRow& slider : slider_rows()) {
        const CameraParameter& row = cameraParameters[slider.row];
        if (!row.reported) {
            continue;
        }
        // With signals blocked, valueChanged reaches neither slider_changed nor the value slot, so
        // the field is set by hand from value(). That value is already clamped: with a range of 0
        // to 100 and a current value of 120, the field shows 100.
        const QSignalBlocker quiet(slider.slider);
        slider.slider->setRange(row.minimum, row.maximum);
        slider.slider->setValue(row.current);
        slider.field->setText(QString::number(slider.slider->value()));
    }
    if (cameraParameters[kRowPowerlineFrequency].reported) {
        const QSignalBlocker quiet(ui->cbo_frequency);
        show_powerline(cameraParameters[kRowPowerlineFrequency].current);
    }
}

void Main_Widget::btn_home_clicked() {
    GoHome();
}

// Logs the long click, then stops the movement just as a click does.
void Main_Widget::btn_left_long_cliked() {
    log_button_long_click(ui->btn_left);
    MoveLeftStop();
}

void Main_Widget::btn_right_long_clicked() {
    log_button_long_click(ui->btn_right);
    MoveRightStop();
}

void Main_Widget::btn_top_long_clicked() {
    log_button_long_click(ui->btn_top);
    MoveUpStop();
}

void Main_Widget::btn_bottom_long_clicked() {
    log_button_long_click(ui->btn_bottom);
    MoveDownStop();
}

void Main_Widget::btn_t_long_cliked() {
    log_button_long_click(ui->btn_tele);
    ZoomStop();
}

void Main_Widget::btn_w_long_cliked() {
    log_button_long_click(ui->btn_wide);
    ZoomStop();
}

void Main_Widget::btn_n_long_clicked() {
    // sender() is nullptr on a direct call, so only a call made through a push button's signal is
    // logged.
    if (auto* button = qobject_cast<QPushButton*>(sender())) {
        log_button_long_click(button);
    }
}

void Main_Widget::btn_f_long_clicked() {
    if (auto* button = qobject_cast<QPushButton*>(sender())) {
        log_button_long_click(button);
    }
}

// A press starts the movement in the button's direction; tele zooms in and wide zooms out.
void Main_Widget::btn_left_pressed() {
    MoveLeftStart();
}

void Main_Widget::btn_right_pressed() {
    MoveRightStart();
}

void Main_Widget::btn_top_pressed() {
    MoveUpStart();
}

void Main_Widget::btn_bottom_pressed() {
    MoveDownStart();
}

void Main_Widget::btn_tele_pressed() {
    ZoomInStart();
}

void Main_Widget::btn_wide_pressed() {
    ZoomOutStart();
}

// Each value slot passes the slider's value straight to the camera, and some also log it.
void Main_Widget::brightness_changed(int v) {
    qDebug() << "brightness_changed(" << v << ")";
    SetBrightness(v);
}

void Main_Widget::contrast_changed(int v) {
    qDebug() << "contrast_changed(" << v << ")";
    SetContrast(v);
}

void Main_Widget::nr_changed(int v) {
    SetHue(v);
}

void Main_Widget::saturation_changed(int v) {
    qDebug() << "saturation_changed(" << v << ")";
    SetSaturation(v);
}

void Main_Widget::sharpness_changed(int v) {
    SetSharpness(v);
}

void Main_Widget::gamma_changed(int v) {
    SetGamma(v);
}

void Main_Widget::white_balance_changed(int v) {
    SetWhiteBalance(v);
}

void Main_Widget::zoom_changed(int v) {
    SetZoom(v);
}

void Main_Widget::frequency_changed(int index) {
    qDebug() << "frequency_changed(" << index << ")";
    // Index -1 comes when the box is emptied or nothing is selected, and it is not written. Index
    // 1, the 50HZ item, writes power-line value 1.
    if (index >= 0 && index <= 2) {
        SetPowerline(index);
    }
}

void Main_Widget::onStateChanged_flip(int state) {
    // Flip and mirror share SetRoll and are told apart only by the code passed: 3 or 4 for flip, 1
    // or 2 for mirror.
    SetRoll(state == Qt::Checked ? 3 : 4);
}

void Main_Widget::onStateChanged_mirror(int state) {
    SetRoll(state == Qt::Checked ? 1 : 2);
}

void Main_Widget::slider_changed(int value) {
    // Works only through a slider's valueChanged; a call without a slider as sender does nothing.
    auto* slider = qobject_cast<QSlider*>(sender());
    if (slider == nullptr) {
        return;
    }
    // The field that init_values stored in the "edit" property; a slider without that property
    // updates no field.
    if (auto* field = qobject_cast<QLineEdit*>(slider->property("edit").value<QObject*>())) {
        field->setText(QString::number(value));
    }
}

// Under Qt's default settings, closing the last window ends the event loop and so the program.
void Main_Widget::btn_close_clicked() {
    close();
}

// Minimises the frameless window, which has no title bar button of its own for this.
void Main_Widget::btn_min_clicked() {
    showMinimized();
}
