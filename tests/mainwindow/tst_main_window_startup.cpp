// Start-up: the camera's name and values on the widgets, read once, with nothing written back.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include "camera.h"
#include "camera_paths.h"
#include "main_widget.h"
#include "scripted_platform.h"
#include "window_test.h"

using scripted::Camera;
using scripted::Device;
using scripted::ScriptedPlatform;
using test_support::kCameraPath;
using test_support::kSecondCameraPath;
using test_support::kWebcamPath;

namespace {

// One slider and its text field, and where the camera's value for them is kept: onCameraControl
// picks the cameraControl table over the procAmp table, and property is the key looked up in it.
struct SliderPair {
    const char* slider;
    const char* field;
    bool onCameraControl;
    int32_t property;
};

// The seven sliders the tests walk; fieldsAreReadOnlyWithoutContextMenu expects at least seven
// line edits to cover these fields.
const SliderPair kPairs[] = {
    {"slider_zoom", "edt_zoom", true, camera::kCameraControlZoom},
    {"slider_brightness", "edt_brightness", false, camera::kProcAmpBrightness},
    {"slider_contrast", "edt_contrast", false, camera::kProcAmpContrast},
    {"slider_3dnr", "edt_3dnr", false, camera::kProcAmpHue},
    {"slider_saturation", "edt_saturation", false, camera::kProcAmpSaturation},
    {"slider_sharpness", "edt_sharpness", false, camera::kProcAmpSharpness},
    {"slider_gamma", "edt_gamma", false, camera::kProcAmpGamma},
};

// Every call that changes something in the camera.
QStringList Writes(const ScriptedPlatform& platform) {
    // Matches on the substring ".Set(" and keeps the platform's recorded call order, so an empty
    // list means no setter ran.
    QStringList writes;
    for (const std::string& call : platform.calls) {
        if (call.find(".Set(") != std::string::npos) {
            writes << QString::fromStdString(call);
        }
    }
    return writes;
}

}  // namespace

class tst_main_window_startup : public QObject {
    Q_OBJECT

private slots:
    void withoutCameraEverythingIsZeroAndOff();
    void showsTheCamerasNameAndValues();
    void readsOnceAndWritesNothing();
    void powerlineSelectsItsAntiFlickerItem_data();
    void powerlineSelectsItsAntiFlickerItem();
    void currentOutsideItsRangeClampsTheSliderButNotTheField();
    void nonAsciiNameIsShownAsWritten();
    void fieldsAreReadOnlyWithoutContextMenu();
    void noPushButtonTakesTheFocus();
    void leavesStandardInputAlone();
};

// With no camera scripted, the device box holds one empty item with data 0, every slider collapses
// to the range 0 to 0, and each field shows "0".
void tst_main_window_startup::withoutCameraEverythingIsZeroAndOff() {
    ScriptedPlatform platform;
    Main_Widget window;
    auto* device = window.findChild<QComboBox*>("cbo_device");
    QCOMPARE(device->count(), 1);
    QCOMPARE(device->itemText(0), QString());
    QCOMPARE(device->itemData(0), QVariant(0));
    for (const SliderPair& pair : kPairs) {
        auto* slider = window.findChild<QSlider*>(pair.slider);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 0);
        QCOMPARE(slider->value(), 0);
        QCOMPARE(window.findChild<QLineEdit*>(pair.field)->text(), QStringLiteral("0"));
    }
    // The anti-flicker box still has its three items and rests on OFF.
    auto* frequency = window.findChild<QComboBox*>("cbo_frequency");
    QCOMPARE(frequency->count(), 3);
    QCOMPARE(frequency->currentText(), QStringLiteral("OFF"));
    // Start-up without a camera prints nothing to the platform's output.
    QCOMPARE(QString::fromStdString(platform.output), QString());
}

// Three cameras are scripted, but the box lists only the one at kCameraPath, and the global
// camera_name holds the same name.
void tst_main_window_startup::showsTheCamerasNameAndValues() {
    Device camera = Camera(kCameraPath, "PTZ Pro 2");
    ScriptedPlatform platform(
        {Camera(kWebcamPath, "Webcam"), camera, Camera(kSecondCameraPath, "Second PTZ")});
    Main_Widget window;
    auto* device = window.findChild<QComboBox*>("cbo_device");
    QCOMPARE(device->count(), 1);
    QCOMPARE(device->itemText(0), QStringLiteral("PTZ Pro 2"));
    QCOMPARE(QString::fromStdString(camera_name), QStringLiteral("PTZ Pro 2"));

    // The expected range and current value come from the same Device that was handed to the
    // platform, so they follow the script.
    for (const SliderPair& pair : kPairs) {
        const scripted::Control& control = pair.onCameraControl
                                               ? camera.cameraControl.at(pair.property)
                                               : camera.procAmp.at(pair.property);
        auto* slider = window.findChild<QSlider*>(pair.slider);
        QCOMPARE(slider->minimum(), control.minimum);
        QCOMPARE(slider->maximum(), control.maximum);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(slider->value(), control.current);
        QCOMPARE(window.findChild<QLineEdit*>(pair.field)->text(),
                 QString::number(control.current));
    }
    auto* frequency = window.findChild<QComboBox*>("cbo_frequency");
    QCOMPARE(frequency->currentText(), QStringLiteral("60HZ"));  // the camera reports 2
    QStringList items;
    QVariantList data;
    // Text and data are collected separately to check both the order of the items and the values
    // behind them.
    for (int i = 0; i < frequency->count(); ++i) {
        items << frequency->itemText(i);
        data << frequency->itemData(i);
    }
    QCOMPARE(items, QStringList({"OFF", "50HZ", "60HZ"}));
    QCOMPARE(data, QVariantList({0, 50, 60}));
}

void tst_main_window_startup::readsOnceAndWritesNothing() {
    ScriptedPlatform platform({Camera(kCameraPath, "PTZ")});
    Main_Widget window;
    // Checked two ways: no ".Set(" call in the call log, and nothing in the platform's writes.
    QCOMPARE(Writes(platform), QStringList());
    QVERIFY(platform.writes.empty());
    // The name search, then one read; the read's pause and two for the window to settle.
    QCOMPARE(platform.CallsStartingWith("EnumerateVideoInputDevices").size(), std::size_t(2));
    QCOMPARE(platform.pauses, std::vector<int>({100, 100, 100}));
    // Mirror and flip start unchecked, since nothing was written to the camera.
    QCOMPARE(window.findChild<QCheckBox*>("chk_mirror")->isChecked(), false);
    QCOMPARE(window.findChild<QCheckBox*>("chk_flip")->isChecked(), false);
}

// Values 0, 1 and 2 map to their own items; 3 and -1 lie outside those and also show "60HZ", as 2
// does.
void tst_main_window_startup::powerlineSelectsItsAntiFlickerItem_data() {
    QTest::addColumn<int>("powerline");
    QTest::addColumn<QString>("shown");
    QTest::newRow("off") << 0 << "OFF";
    QTest::newRow("50 Hz") << 1 << "50HZ";
    QTest::newRow("60 Hz") << 2 << "60HZ";
    QTest::newRow("3") << 3 << "60HZ";
    QTest::newRow("-1") << -1 << "60HZ";
}

void tst_main_window_startup::powerlineSelectsItsAntiFlickerItem() {
    QFETCH(int, powerline);
    QFETCH(QString, shown);
    Device camera = Camera(kCameraPath, "PTZ");
    // Only the powerline value changes; every other control is as Camera() builds it.
    camera.procAmp[camera::kProcAmpPowerlineFrequency].current = powerline;
    ScriptedPlatform platform({camera});
    Main_Widget window;
    QCOMPARE(window.findChild<QComboBox*>("cbo_frequency")->currentText(), shown);
    QVERIFY(platform.writes.empty());
}

// A slider clamps its value into its range, while the field shows the raw reading: brightness 500
// gives slider 64 and field "500", zoom 7 gives slider 100 and field "7".
void tst_main_window_startup::currentOutsideItsRangeClampsTheSliderButNotTheField() {
    Device camera = Camera(kCameraPath, "PTZ");
    camera.procAmp[camera::kProcAmpBrightness].current = 500;      // range -64 to 64
    camera.cameraControl[camera::kCameraControlZoom].current = 7;  // range 100 to 400
    ScriptedPlatform platform({camera});
    Main_Widget window;
    QCOMPARE(window.findChild<QSlider*>("slider_brightness")->value(), 64);
    QCOMPARE(window.findChild<QLineEdit*>("edt_brightness")->text(), QStringLiteral("500"));
    QCOMPARE(window.findChild<QSlider*>("slider_zoom")->value(), 100);
    QCOMPARE(window.findChild<QLineEdit*>("edt_zoom")->text(), QStringLiteral("7"));
    QVERIFY(platform.writes.empty());
}

// Accented Latin and CJK characters in the name must reach the box unchanged.
void tst_main_window_startup::nonAsciiNameIsShownAsWritten() {
    ScriptedPlatform platform({Camera(kCameraPath, "Caméra 云台 PTZ")});
    Main_Widget window;
    QCOMPARE(window.findChild<QComboBox*>("cbo_device")->itemText(0),
             QStringLiteral("Caméra 云台 PTZ"));
}

void tst_main_window_startup::fieldsAreReadOnlyWithoutContextMenu() {
    ScriptedPlatform platform;
    Main_Widget window;
    // Every line edit in the window is checked, not only the kPairs fields; the size check keeps
    // the loop from passing on an empty list.
    const QList<QLineEdit*> fields = window.findChildren<QLineEdit*>();
    QVERIFY(fields.size() >= 7);
    for (QLineEdit* field : fields) {
        // The field's object name is the failure message, so a failing run names the field.
        QVERIFY2(field->isReadOnly(), qPrintable(field->objectName()));
        QCOMPARE(field->contextMenuPolicy(), Qt::NoContextMenu);
    }
}

void tst_main_window_startup::noPushButtonTakesTheFocus() {
    ScriptedPlatform platform;
    Main_Widget window;
    // The window is shown and activated so that the focus checks see real focus handling.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    // Eleven push buttons are expected, each with NoFocus.
    QCOMPARE(buttons.size(), 11);
    for (QPushButton* button : buttons) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    // With no button able to take focus, focus stays on the window itself.
    QCOMPARE(QApplication::focusWidget(), &window);
    // Arrow keys reach the window instead of moving the focus along the buttons.
    QTest::keyClick(&window, Qt::Key_Tab);
    QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()) == nullptr);
}

void tst_main_window_startup::leavesStandardInputAlone() {
    // A byte waits on standard input; start-up must neither consume it nor wait for more.
    int pipeEnds[2];
    // The pipe's read end replaces standard input; the original is kept in savedInput so it can be
    // restored.
    QCOMPARE(pipe(pipeEnds), 0);
    const int savedInput = dup(STDIN_FILENO);
    QCOMPARE(dup2(pipeEnds[0], STDIN_FILENO), STDIN_FILENO);
    // The byte is written before the window exists, so start-up can see it waiting.
    QCOMPARE(write(pipeEnds[1], "x", 1), ssize_t(1));
    {
        // The platform and window are destroyed at the end of this block, before standard input is
        // examined.
        ScriptedPlatform platform;
        Main_Widget window;
    }
    // Non-blocking, so if start-up had consumed the byte the read returns -1 at once instead of
    // hanging the test.
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    char waiting = 0;
    const ssize_t read_back = read(STDIN_FILENO, &waiting, 1);
    // Standard input is restored before the QCOMPARE checks, because a failing QCOMPARE returns
    // from the function and would otherwise leave the pipe in place.
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    QCOMPARE(read_back, ssize_t(1));
    QCOMPARE(waiting, 'x');
}

WINDOW_TEST_MAIN(tst_main_window_startup)

#include "tst_main_window_startup.moc"
