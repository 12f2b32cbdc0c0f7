// Design preview: lays the resource images out as the control panel window does (same
// geometry, style sheets and fonts) and saves a picture of both pages, so the artwork can be
// judged in place. Usage: artwork_preview OUTPUT.png  (QT_QPA_PLATFORM=offscreen works).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>

#include "main_widget_resources.h"

namespace {

const QString kPath = QStringLiteral(":/Main_Widget/Resources/");

const char* const kWindowStyle = R"(
QCheckBox { font-family:Consolas; height:24px; font-size:14px; border-radius:2px; }
QCheckBox::indicator { width:20px; height:20px; }
QScrollBar:vertical { width:10px; background:rgba(0,0,0,0%); margin:0px,0px,0px,0px;
    padding-top:10px; padding-bottom:10px; }
QScrollBar::handle:vertical { width:10px; background:rgba(0,0,0,25%); border-radius:4px;
    min-height:20; }
QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical { background:rgba(0,0,0,10%);
    border-radius:4px; }
QSlider::groove:horizontal { border-image: url(:/Main_Widget/Resources/slider_bg.png) 1 1;
    border-width: 1 1; height:5px; }
QSlider::handle:horizontal { border-image: url(:/Main_Widget/Resources/slider_butten.png) 4 4;
    border-width: 4 4; width:4px; height:22px; margin: -6px -6px; }
QSlider::sub-page:horizontal { border-image: url(:/Main_Widget/Resources/slider_now.png) 0 3 0 3;
    border-width: 0 3 0 3 ; }
QTabWidget::pane{ border:1px solid rgb(225, 225, 225); }
QTabWidget::tab-bar{border-width:0px; }
QTabBar::tab{ background-color: rgb(255, 209, 0); max-width: 47px; min-width:47px;
    min-height: 40px; padding: 2px; font:10px ; border: 1px solid rgb(225, 225, 225);
    border-bottom-color:rgb(216, 216, 216); }
QTabBar::tab:!selected { margin-top: 1px; background-color: rgb(216,216,216); }
)";

const char* const kLabelStyle = "font: 75 10pt \"微软雅黑\";\nfont-size:13px;";
const char* const kTitleStyle = "font: 75 10pt \"微软雅黑\";\nfont-size:14px;";

// Stands in for the press-and-hold button: a transparent push button with one frame of its
// strip centred on it.
class StripButton : public QPushButton {
public:
    StripButton(QWidget* parent, const QString& file, int frames, int shown)
        : QPushButton(parent), strip_(kPath + file), frames_(frames), shown_(shown) {
        setStyleSheet("QPushButton{background:transparent;}");
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int w = strip_.width() / frames_, h = strip_.height();
        const int index = shown_ < frames_ ? shown_ : 0;
        painter.drawPixmap((width() - w) / 2, (height() - h) / 2, strip_, index * w, 0, w, h);
    }

private:
    QPixmap strip_;
    int frames_;
    int shown_;
};

class Window : public QWidget {
public:
    explicit Window(int page, int frame) : background_(kPath + "bg22.png") {
        setFixedSize(background_.size());
        setStyleSheet(kWindowStyle);
        const QFont b("微软雅黑");

        auto* tabs = new QTabWidget(this);
        tabs->setGeometry(0, 22, 380, 277);
        tabs->setIconSize(QSize(40, 47));
        tabs->setElideMode(Qt::ElideNone);
        tabs->setUsesScrollButtons(false);

        auto* tab = new QWidget;
        auto* move = new QWidget(tab);
        move->setGeometry(0, 0, 380, 225);
        move->setStyleSheet("background-image: url(:/Main_Widget/Resources/logo_bk.png);");
        auto strip = [&](const char* file, int x, int y, int w, int h) {
            (new StripButton(move, file, 3, frame))->setGeometry(x, y, w, h);
        };
        strip("up.png", 52, 36, 70, 31);
        strip("down.png", 54, 142, 70, 31);
        strip("left.png", 16, 78, 32, 60);
        strip("right.png", 130, 76, 32, 60);
        strip("wide.png", 280, 144, 30, 30);
        strip("tele.png", 278, 38, 30, 30);
        auto* zoom = new QLabel("Zoom", move);
        zoom->setGeometry(278, 98, 36, 19);
        zoom->setFont(b);
        zoom->setStyleSheet(QString(kLabelStyle) + "background:transparent;");
        auto* home = new QPushButton("HOME", move);
        home->setGeometry(154, 164, 73, 27);
        home->setFont(b);
        home->setStyleSheet(kLabelStyle);
        QIcon moveIcon;
        moveIcon.addFile(kPath + "PTZ01.png", QSize(), QIcon::Active, QIcon::Off);
        moveIcon.addFile(kPath + "ptz00.png", QSize(), QIcon::Active, QIcon::On);
        tabs->addTab(tab, moveIcon, QString());

        auto* tab3 = new QWidget;
        tab3->setStyleSheet("");
        auto* picture = new QWidget(tab3);
        picture->setGeometry(0, -2, 380, 225);
        picture->setStyleSheet("background-image: url(:/Main_Widget/Resources/image_logo.png);");
        auto* scroll = new QScrollArea(picture);
        scroll->setGeometry(-2, 0, 380, 160);
        scroll->setStyleSheet("");
        scroll->setWidgetResizable(true);
        auto* contents = new QWidget;
        contents->setMinimumSize(360, 360);
        contents->setStyleSheet("background-image: url(:/Main_Widget/Resources/bg.png);");
        const struct {
            const char* caption;
            int labelX, labelW, y, value;
        } rows[] = {{"Zoom", 38, 45, 63, 30},      {"Brightness", 6, 79, 94, 55},
                    {"Contrast", 20, 65, 124, 70}, {"Saturation", 6, 79, 154, 45},
                    {"Sharpness", 8, 77, 186, 20}, {"Hue", 42, 44, 218, 50},
                    {"Gamma", 32, 55, 248, 60}};
        for (const auto& row : rows) {
            auto* label = new QLabel(row.caption, contents);
            label->setGeometry(row.labelX, row.y - 1, row.labelW, 21);
            label->setFont(b);
            label->setStyleSheet(kLabelStyle);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* slider = new QSlider(Qt::Horizontal, contents);
            slider->setGeometry(96, row.y, 207, 16);
            slider->setValue(row.value);
            auto* edit = new QLineEdit(QString::number(row.value), contents);
            edit->setGeometry(322, row.y - 2, 40, 20);
            edit->setFont(b);
            edit->setStyleSheet(kLabelStyle);
        }
        for (const auto& check :
             {std::make_tuple("Mirror", 30, 39, 72), std::make_tuple("Flip", 156, 21, 180)}) {
            auto* label = new QLabel(std::get<0>(check), contents);
            label->setGeometry(std::get<1>(check), 26, std::get<2>(check), 19);
            label->setFont(b);
            label->setStyleSheet(kLabelStyle);
            (new QCheckBox(contents))->setGeometry(std::get<3>(check), 28, 20, 20);
        }
        scroll->setWidget(contents);
        auto* flickerLabel = new QLabel("Anti-Flicker", picture);
        flickerLabel->setGeometry(52, 182, 83, 20);
        flickerLabel->setFont(b);
        flickerLabel->setStyleSheet(kTitleStyle);
        auto* flicker = new QComboBox(picture);
        flicker->setGeometry(134, 180, 73, 27);
        flicker->setFont(b);
        flicker->setStyleSheet(kLabelStyle);
        flicker->addItem("50Hz");
        auto* reset = new QPushButton("Reset", picture);
        reset->setGeometry(238, 180, 73, 27);
        reset->setFont(b);
        reset->setStyleSheet(kLabelStyle);
        QIcon pictureIcon;
        pictureIcon.addFile(kPath + "image01.png", QSize(), QIcon::Active, QIcon::Off);
        pictureIcon.addFile(kPath + "image00.png", QSize(), QIcon::Active, QIcon::On);
        tabs->addTab(tab3, pictureIcon, QString());

        (new StripButton(this, "min.png", 1, 0))->setGeometry(338, 6, 20, 20);
        (new StripButton(this, "close.png", 1, 0))->setGeometry(358, 6, 20, 20);
        auto* camera = new QLabel("Camera", this);
        camera->setGeometry(174, 36, 47, 19);
        camera->setFont(b);
        camera->setStyleSheet(kLabelStyle);
        auto* holder = new QWidget(this);
        holder->setGeometry(228, 34, 145, 21);
        holder->setStyleSheet("background-image: url(:/Main_Widget/Resources/bg.png);");
        auto* device = new QComboBox(holder);
        device->setGeometry(0, 0, 149, 22);
        device->setFont(b);
        device->setStyleSheet(kLabelStyle);
        device->addItem("USB PTZ Camera");
        auto* title = new QLabel("D-EDO Voruvi Derudaviva", this);
        title->setGeometry(2, 4, 309, 16);
        title->setFont(b);
        title->setStyleSheet(kTitleStyle);
        auto* readme = new QPushButton(this);
        readme->setGeometry(314, 6, 28, 23);
        readme->setStyleSheet("background:transparent;");
        readme->setIcon(QIcon(kPath + "readme.png"));
        tabs->setCurrentIndex(page);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, background_); }

private:
    QPixmap background_;
};

}  // namespace

int main(int argc, char** argv) {
    register_main_widget_resources();
    // The panel's buttons are transparent push buttons; Fusion paints such a button's bevel
    // black, the Windows style (the panel's home) paints nothing.
    QApplication::setStyle("Windows");
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: artwork_preview OUTPUT.png");
        return 2;
    }
    QFont::insertSubstitution("微软雅黑", "WenQuanYi Micro Hei");
    QFont::insertSubstitution("Consolas", "DejaVu Sans Mono");
    QFont::insertSubstitution("Arial", "Liberation Sans");

    // The move page with its buttons at rest, under the pointer and pressed; the picture page.
    const int shots[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}};
    QImage sheet(4 * 380 + 3 * 12, 300, QImage::Format_ARGB32);
    sheet.fill(QColor(60, 64, 70));
    QPainter painter(&sheet);
    for (int i = 0; i < 4; ++i) {
        Window window(shots[i][0], shots[i][1]);
        window.show();
        painter.drawPixmap(i * (380 + 12), 0, window.grab());
    }
    painter.end();
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
