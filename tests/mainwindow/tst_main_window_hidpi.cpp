// The window on a screen of device pixel ratio 2 (run with QT_SCALE_FACTOR=2): twice its size
// in device pixels, and drawn from the "@2x" images rather than the 1x ones scaled up.
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>

#include "main_widget.h"
#include "scripted_platform.h"
#include "window_test.h"

namespace {

const QString kRoot = QStringLiteral(":/Main_Widget/Resources/");
constexpr int kRatio = 2;

QImage premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage twin(const QString& name) {
    return premultiplied(QImage(kRoot + name + "@2x.png"));
}

// What a 1x-only build shows: the 1x image with each pixel doubled.
QImage upscaled(const QString& name) {
    const QImage image(kRoot + name + ".png");
    return premultiplied(
        image.scaled(image.size() * kRatio, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

QRect inDevicePixels(const QRect& logical) {
    return QRect(logical.topLeft() * kRatio, logical.size() * kRatio);
}

// Whether `image` shows somewhere in `shown`: every opaque pixel of it in place. Edge pixels
// are left out, as they blend with whatever lies under them.
bool shows(const QImage& shown, const QImage& image) {
    QVector<QPoint> opaque;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255) {
                opaque << QPoint(x, y);
            }
        }
    }
    if (opaque.isEmpty()) {
        qFatal("nothing opaque to look for");
    }
    for (int y = 0; y + image.height() <= shown.height(); ++y) {
        for (int x = 0; x + image.width() <= shown.width(); ++x) {
            const auto in_place = [&](QPoint p) {
                return shown.pixel(x + p.x(), y + p.y()) == image.pixel(p);
            };
            if (std::all_of(opaque.cbegin(), opaque.cend(), in_place)) {
                return true;
            }
        }
    }
    return false;
}

// Pixels of `region` (device pixels of `shown`) that differ from `image` placed at `origin`.
int differing(const QImage& shown, const QRegion& region, const QImage& image, QPoint origin) {
    int count = 0;
    for (const QRect& rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                count += shown.pixel(x, y) != image.pixel(x - origin.x(), y - origin.y());
            }
        }
    }
    return count;
}

}  // namespace

class tst_main_window_hidpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowIsTwiceItsSizeInDevicePixels();
    void backgroundsAreTheTwins_data();
    void backgroundsAreTheTwins();
    void stripButtonsCutTheirTwinStrip_data();
    void stripButtonsCutTheirTwinStrip();
    void iconsAreTheTwins_data();
    void iconsAreTheTwins();
    void sliderHandleIsSlicedFromItsTwin();

private:
    template <typename T = QWidget>
    T* child(const char* name) const {
        return window_test::child<T>(window, name);
    }

    // The window as it shows the page, in device pixels.
    QImage shownPage(int page) {
        child<QTabWidget>("tabWidget")->setCurrentIndex(page);
        return premultiplied(window->grab().toImage());
    }

    scripted::ScriptedPlatform platform;
    Main_Widget* window = nullptr;
};

void tst_main_window_hidpi::initTestCase() {
    QCOMPARE(qApp->devicePixelRatio(), qreal(kRatio));
}

void tst_main_window_hidpi::init() {
    window = new Main_Widget;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_main_window_hidpi::cleanup() {
    delete window;
}

void tst_main_window_hidpi::windowIsTwiceItsSizeInDevicePixels() {
    QCOMPARE(window->size(), QSize(380, 300));
    QCOMPARE(window->devicePixelRatioF(), qreal(kRatio));
    const QImage shown = window->grab().toImage();
    QCOMPARE(shown.size(), QSize(760, 600));
    QCOMPARE(shown.devicePixelRatio(), qreal(kRatio));
}

void tst_main_window_hidpi::backgroundsAreTheTwins_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("image");
    // The window paints bg22 itself; the move page has it from its style sheet.
    QTest::newRow("window") << 0 << "Main_WidgetClass"
                            << "bg22";
    QTest::newRow("move page") << 0 << "widget"
                               << "logo_bk";
}

// Where nothing covers the background, it is the twin pixel for pixel.
void tst_main_window_hidpi::backgroundsAreTheTwins() {
    QFETCH(int, page);
    QFETCH(QString, widget);
    QFETCH(QString, image);
    const QImage shown = shownPage(page);
    QWidget* painted =
        window->objectName() == widget ? window : window->findChild<QWidget*>(widget);
    QVERIFY(painted != nullptr);
    const QPoint origin = painted->mapTo(window, QPoint()) * kRatio;
    // Its part inside its parents, in device pixels of the window.
    QRegion bare;
    for (const QRect& rect : painted->visibleRegion()) {
        bare += inDevicePixels(rect).translated(origin);
    }
    // Every widget shown inside it but the central widget, which paints nothing.
    for (QWidget* covering : painted->findChildren<QWidget*>()) {
        if (covering->isVisible() && covering != window->centralWidget()) {
            bare -= inDevicePixels(QRect(covering->mapTo(window, QPoint()), covering->size()));
        }
    }
    QVERIFY(!bare.isEmpty());
    QCOMPARE(differing(shown, bare, twin(image), origin), 0);
    // The bare part tells the twin from the 1x image.
    QVERIFY(differing(shown, bare, upscaled(image), origin) > 0);
}

void tst_main_window_hidpi::stripButtonsCutTheirTwinStrip_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("strip");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("background");
    QTest::newRow("up") << "btn_top"
                        << "up" << 3 << "logo_bk";
    QTest::newRow("down") << "btn_bottom"
                          << "down" << 3 << "logo_bk";
    QTest::newRow("left") << "btn_left"
                          << "left" << 3 << "logo_bk";
    QTest::newRow("right") << "btn_right"
                           << "right" << 3 << "logo_bk";
    QTest::newRow("tele") << "btn_tele"
                          << "tele" << 3 << "logo_bk";
    QTest::newRow("wide") << "btn_wide"
                          << "wide" << 3 << "logo_bk";
    QTest::newRow("minimise") << "btn_min"
                              << "min" << 1 << "bg22";
    QTest::newRow("close") << "btn_close"
                           << "close" << 1 << "bg22";
}

// The frame at rest is the first third of the twin strip, centred at its logical size on the
// background: exactly what the twins give when laid one on the other.
void tst_main_window_hidpi::stripButtonsCutTheirTwinStrip() {
    QFETCH(QString, button);
    QFETCH(QString, strip);
    QFETCH(int, frames);
    QFETCH(QString, background);
    const QImage shown = shownPage(0);
    auto* shownButton = child(button.toLatin1().constData());
    QWidget* under = background == "bg22" ? static_cast<QWidget*>(window) : child("widget");

    const QImage strip2x = twin(strip);
    const QSize frame(strip2x.width() / frames, strip2x.height());  // device pixels
    const QPoint place = shownButton->mapTo(window, QPoint()) * kRatio +
                         QPoint((shownButton->width() - frame.width() / kRatio) / 2,
                                (shownButton->height() - frame.height() / kRatio) / 2) *
                             kRatio;
    const QRect frameRect(place, frame);
    const QPoint underOrigin = under->mapTo(window, QPoint()) * kRatio;
    QImage expected = twin(background).copy(frameRect.translated(-underOrigin));
    QPainter painter(&expected);
    painter.drawImage(0, 0, strip2x, 0, 0, frame.width(), frame.height());
    painter.end();

    QCOMPARE(shown.copy(frameRect), expected);
}

void tst_main_window_hidpi::iconsAreTheTwins_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("image");
    QTest::newRow("selected move tab") << 0 << "qt_tabwidget_tabbar"
                                       << "ptz00";
    QTest::newRow("picture tab") << 0 << "qt_tabwidget_tabbar"
                                 << "image01";
    QTest::newRow("move tab") << 1 << "qt_tabwidget_tabbar"
                              << "PTZ01";
    QTest::newRow("selected picture tab") << 1 << "qt_tabwidget_tabbar"
                                          << "image00";
    // Its icon size is the glyph's: at the default 16 x 16 Qt would take the twin's 16 pixels
    // for 16 logical ones and show the glyph twice as large.
    QTest::newRow("readme") << 0 << "btn_readme"
                            << "readme";
}

void tst_main_window_hidpi::iconsAreTheTwins() {
    QFETCH(int, page);
    QFETCH(QString, widget);
    QFETCH(QString, image);
    const QImage shown = shownPage(page);
    QWidget* holder = child(widget.toLatin1().constData());
    const QImage area =
        shown.copy(inDevicePixels(QRect(holder->mapTo(window, QPoint()), holder->size())));
    QVERIFY(shows(area, twin(image)));
    QVERIFY(!shows(area, upscaled(image)));
}

// The handle's style sheet slices 4 logical pixels off each side; from the twin that is 8 of its
// pixels, so each corner comes out as the twin's corner pixel for pixel.
void tst_main_window_hidpi::sliderHandleIsSlicedFromItsTwin() {
    auto* slider = child<QSlider>("slider_brightness");
    slider->setRange(0, 100);
    slider->setValue(50);
    const QImage shown = shownPage(1);
    const QImage area =
        shown.copy(inDevicePixels(QRect(slider->mapTo(window, QPoint()), slider->size())));
    const QImage handle = twin("slider_butten");
    const int corner = 4 * kRatio;
    QVERIFY(shows(area, handle.copy(0, 0, corner, corner)));
    QVERIFY(shows(area, handle.copy(handle.width() - corner, 0, corner, corner)));
}

int main(int argc, char* argv[]) {
    // Set up as the program is: without its scaling the icons stay 1x, and Fusion would paint
    // the transparent buttons black.
    return window_test::Run(
        argc, argv, [] { return std::make_unique<tst_main_window_hidpi>(); },
        window_test::Setup::AsTheProgram);
}

#include "tst_main_window_hidpi.moc"
