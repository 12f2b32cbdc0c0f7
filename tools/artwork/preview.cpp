// Design preview: the control panel window as its own form builds it (through uic, with the
// panel's widgets, style and font stand-ins) around this artwork, saved as one picture of both
// pages so the artwork can be judged in place.
// Usage: artwork_preview OUTPUT.png  (QT_QPA_PLATFORM=offscreen works).
#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

#include <iterator>

#include "font_substitutes.h"
#include "high_dpi_images.h"
#include "high_dpi_scaling.h"
#include "main_widget_resources.h"
#include "panel_style.h"
#include "state_button.h"
#include "ui_main_widget.h"

namespace {

const QString kPath = QStringLiteral(":/Main_Widget/Resources/");

enum Look { kAtRest, kUnderPointer, kPressed };

// The form with what Main_Widget adds to it in code for its looks. Main_Widget keeps those steps
// to itself (and reads the camera while taking them), so the few lines below follow it by hand:
// the background, the strips and sample values in place of a camera's.
class Window : public QMainWindow {
public:
    Window(int page, Look look) {
        ui_.setupUi(this);
        use_border_images_for_ratio(this);
        background_ = load_pixmap_for_ratio(kPath + "bg22.png", devicePixelRatioF());
        resize(background_.size() / background_.devicePixelRatioF());

        const struct {
            State_Button* button;
            const char* file;
            int frames;
        } strips[] = {
            {ui_.btn_top, "up.png", 3},    {ui_.btn_bottom, "down.png", 3},
            {ui_.btn_left, "left.png", 3}, {ui_.btn_right, "right.png", 3},
            {ui_.btn_tele, "tele.png", 3}, {ui_.btn_wide, "wide.png", 3},
            {ui_.btn_min, "min.png", 1},   {ui_.btn_close, "close.png", 1},
        };
        for (const auto& strip : strips) {
            const QString path = kPath + QLatin1String(strip.file);
            // A strip that does not load leaves its button blank, which would pass for artwork.
            if (!QFile::exists(path)) {
                qFatal("artwork_preview: no image %s", qPrintable(path));
            }
            strip.button->set_state_pixmap(path, strip.frames);
            if (strip.frames > 1) {
                show_look(strip.button, look);
            }
        }

        ui_.cbo_device->addItem(QStringLiteral("USB PTZ Camera"));
        ui_.cbo_frequency->addItem(QStringLiteral("50HZ"));
        const struct {
            QSlider* slider;
            QLineEdit* field;
            int value;
        } values[] = {
            {ui_.slider_zoom, ui_.edt_zoom, 30},
            {ui_.slider_brightness, ui_.edt_brightness, 55},
            {ui_.slider_contrast, ui_.edt_contrast, 70},
            {ui_.slider_saturation, ui_.edt_saturation, 45},
            {ui_.slider_sharpness, ui_.edt_sharpness, 20},
            {ui_.slider_3dnr, ui_.edt_3dnr, 50},
            {ui_.slider_gamma, ui_.edt_gamma, 60},
        };
        for (const auto& value : values) {
            value.slider->setValue(value.value);
            value.field->setText(QString::number(value.value));
        }
        ui_.tabWidget->setCurrentIndex(page);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, background_); }

private:
    // Through the button's own event handlers, so it picks its frame as it does for the pointer.
    static void show_look(State_Button* button, Look look) {
        const QPointF inside(1.0, 1.0);
        if (look == kUnderPointer) {
            QEnterEvent enter(inside, inside, inside);
            QApplication::sendEvent(button, &enter);
        } else if (look == kPressed) {
            QMouseEvent press(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            button->mousePressEvent(&press);
        }
    }

    Ui::Main_WidgetClass ui_;
    QPixmap background_;
};

}  // namespace

int main(int argc, char** argv) {
    register_main_widget_resources();
    // In the form's pixels whatever dpi the screen claims (offscreen claims 100, a ratio of
    // 1.04); QT_SCALE_FACTOR=2 still draws it at twice with the "@2x" images.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    enable_high_dpi_scaling();
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: artwork_preview OUTPUT.png");
        return 2;
    }
    QApplication::setStyle(new PanelStyle);
    install_font_substitutes();

    // The move page with its buttons at rest, under the pointer and pressed; the picture page.
    const struct {
        int page;
        Look look;
    } shots[] = {{0, kAtRest}, {0, kUnderPointer}, {0, kPressed}, {1, kAtRest}};
    constexpr int kGap = 12;
    QImage sheet;
    QImage moveAtRest;
    int x = 0;
    for (const auto& shot : shots) {
        Window window(shot.page, shot.look);
        window.show();
        const QImage picture = window.grab().toImage();
        if (sheet.isNull()) {
            // In the grab's pixels, so a scaled screen (QT_SCALE_FACTOR=2) shows the "@2x" images.
            const qreal ratio = picture.devicePixelRatio();
            const int count = static_cast<int>(std::size(shots));
            sheet = QImage(qRound((count * window.width() + (count - 1) * kGap) * ratio),
                           picture.height(), QImage::Format_ARGB32);
            sheet.setDevicePixelRatio(ratio);
            sheet.fill(QColor(60, 64, 70));
            moveAtRest = picture;
        } else if (shot.page == 0 && picture == moveAtRest) {
            // The buttons ignored the look they were given: the sheet would show one state thrice.
            qWarning("artwork_preview: the move page looks the same at rest and in look %d",
                     shot.look);
            return 1;
        }
        QPainter(&sheet).drawImage(x, 0, picture);
        x += window.width() + kGap;
    }
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
