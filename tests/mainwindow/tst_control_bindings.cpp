// What each control of the window sends to the camera, and in which order.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <memory>
#include <vector>

#include "camera.h"
#include "camera_paths.h"
#include "main_widget.h"
#include "scripted_platform.h"
#include "state_button.h"
#include "window_test.h"

using scripted::Camera;
using scripted::ScriptedPlatform;
using test_support::kCameraPath;

namespace {

// Camera writes and debug lines, in the order they happened.
QStringList* journal = nullptr;

// Installed as the Qt message handler for each test. It keeps only debug messages, prefixed with
// "debug ", and only while `journal` points at a test's event list. That way writes and traces
// land in one list in the order they happened. Other message types, and any message outside a
// test, are dropped here rather than passed to the previous handler.
void record_debug(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (journal != nullptr && type == QtDebugMsg) {
        journal->append(QStringLiteral("debug ") + message);
    }
}

// Builds the text the scripted platform records for a property-set write. For example,
// ks("VideoProcAmp", 1, 7, 2) gives "dev0.ksPropertySet.Set(VideoProcAmp,1) value=7 flags=2".
QString ks(const char* set, int id, int value, int flags) {
    return QStringLiteral("dev0.ksPropertySet.Set(%1,%2) value=%3 flags=%4")
        .arg(QLatin1String(set))
        .arg(id)
        .arg(value)
        .arg(flags);
}

// What ResetPictureDefaults writes to the test camera: zoom, then the processing amplifier in its
// read order, each with the camera's default.
QStringList pictureDefaultWrites() {
    // Both reset tests append this list after the slider-driven writes, so a reset is expected to
    // write these defaults again once the sliders have had their turn.
    return {"dev0.cameraControl.Set(3) value=100 flags=0", "dev0.procAmp.Set(0) value=0 flags=0",
            "dev0.procAmp.Set(9) value=16 flags=0",        "dev0.procAmp.Set(1) value=32 flags=0",
            "dev0.procAmp.Set(3) value=55 flags=0",        "dev0.procAmp.Set(2) value=0 flags=0",
            "dev0.procAmp.Set(4) value=2 flags=0",         "dev0.procAmp.Set(5) value=150 flags=0",
            "dev0.procAmp.Set(7) value=4600 flags=0",      "dev0.procAmp.Set(13) value=1 flags=0",
            "dev0.procAmp.Set(8) value=1 flags=0"};
}

// A movement command on the CameraControl set, always with flags 16. The value is the direction,
// or 0 for the stop. For example, move(kPan, -1) gives "dev0.ksPropertySet.Set(CameraControl,10)
// value=-1 flags=16".
QString move(int axis, int value) {
    return ks("CameraControl", axis, value, 16);
}

// The axis ids that the movement writes carry, as the expected strings use them.
constexpr int kPan = 10;
constexpr int kTilt = 11;
constexpr int kZoom = 13;

// Receives what the readme button asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Every URL handed to open(), in arrival order. The readme test expects exactly one.
    QList<QUrl> opened;

public slots:
    // Named as a string in QDesktopServices::setUrlHandler, so it must stay a slot with exactly
    // this name and a const QUrl& parameter.
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

// Each test runs against a fresh platform and window made by init() and freed by cleanup().
// Assertions read the shared `events` list.
class tst_control_bindings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slotsInDeclaredOrder();
    void sliderShowsItsValueBeforeWritingIt();
    void tenValuesGiveTenWrites();
    void eachSliderReachesItsSetter_data();
    void eachSliderReachesItsSetter();
    void resetPutsEveryControlBackToItsDefault();
    void resetOfACameraPluggedInLaterUsesItsOwnDefaults();
    void homeLeavesTheZoomFieldAlone();
    void mirrorAndFlipSendTheirOwnCommands();
    void antiFlicker_data();
    void antiFlicker();
    void clickStopsThenTraces_data();
    void clickStopsThenTraces();
    void heldKeyIgnoresAutoRepeat();
    void keyHeldPastTwoSecondsIsALongClick();
    void keysIgnoreModifiersAndCase_data();
    void keysIgnoreModifiersAndCase();
    void otherKeysReachTheBaseClass();
    void focusedSliderKeepsItsArrowKeys();
    void minimiseAndCloseOnClickAndLongClick();
    void stripButtonsClickBeforeTwoSeconds();
    void stateButtonsDrawTheirStrip_data();
    void stateButtonsDrawTheirStrip();
    void readmeOpensTheRelativeFileName();
    void movementStopsHoweverThePressEnds_data();
    void movementStopsHoweverThePressEnds();
    void releaseInsideStopsOnce();
    void noButtonOrderLeavesAMovementRunning_data();
    void noButtonOrderLeavesAMovementRunning();

private:
    // Looks a named child up in this test's window through window_test::child.
    template <typename T>
    T* child(const char* name) {
        return window_test::child<T>(window, name);
    }
    void holdEveryStripButton(int held, bool longClick);
    QStringList writes() const;
    QStringList debugLines() const;
    int count(const QString& entry) const { return events.count(entry); }

    // The platform and the window are owned by the fixture and deleted in cleanup(), window first.
    ScriptedPlatform* platform = nullptr;
    Main_Widget* window = nullptr;
    // Camera writes and "debug "-prefixed trace lines, in the order they happened. Tests clear it
    // whenever earlier traffic must not count.
    QStringList events;
    // The handler that was active before init(), put back in cleanup().
    QtMessageHandler previousHandler = nullptr;
};

// The platform is created with the camera before the window. The window reads its devices when it
// is built: a window built with no camera shows zoom ranges of 0..0, as a later test checks.
void tst_control_bindings::init() {
    platform = new ScriptedPlatform({Camera(kCameraPath, "PTZ")});
    window = new Main_Widget;
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Records and events are cleared only after the window is up, so its start-up reads and writes
    // are never part of an expected list.
    platform->ClearRecords();
    events.clear();
    // The journal is set before the handler is installed, so the first debug line of a test is not
    // lost.
    journal = &events;
    // Only calls containing ".Set(" are recorded, so reads of the camera never show up among the
    // expected writes.
    platform->onCall = [this](const std::string& call) {
        if (call.find(".Set(") != std::string::npos) {
            events << QString::fromStdString(call);
        }
    };
    previousHandler = qInstallMessageHandler(record_debug);
}

// The hooks are undone before the window is destroyed. Trace lines and writes made while the
// window is torn down are therefore not recorded.
void tst_control_bindings::cleanup() {
    qInstallMessageHandler(previousHandler);
    journal = nullptr;
    platform->onCall = nullptr;
    delete window;
    delete platform;
}

// Every recorded event that is not a trace line, in order.
QStringList tst_control_bindings::writes() const {
    QStringList writes;
    for (const QString& event : events) {
        if (!event.startsWith(QLatin1String("debug "))) {
            writes << event;
        }
    }
    return writes;
}

// mid(6) strips the six characters of "debug ", leaving the message exactly as the window logged
// it.
QStringList tst_control_bindings::debugLines() const {
    QStringList lines;
    for (const QString& event : events) {
        if (event.startsWith(QLatin1String("debug "))) {
            lines << event.mid(6);
        }
    }
    return lines;
}

// Starting at methodOffset covers only Main_Widget's own methods, not those inherited from its
// base. The class-name check guarantees that this offset belongs to Main_Widget and not to a
// subclass. Every method must be a private slot, and the signatures, names like
// btn_left_long_cliked included, must match the list as it stands and in this order.
void tst_control_bindings::slotsInDeclaredOrder() {
    const QStringList expected = {
        "btn_readme_clicked()",       "btn_left_clicked()",       "btn_right_clicked()",
        "btn_top_clicked()",          "btn_bottom_clicked()",     "btn_tele_clicked()",
        "btn_wide_clicked()",         "btn_reset_clicked()",      "btn_home_clicked()",
        "btn_left_long_cliked()",     "btn_right_long_clicked()", "btn_top_long_clicked()",
        "btn_bottom_long_clicked()",  "btn_t_long_cliked()",      "btn_w_long_cliked()",
        "btn_n_long_clicked()",       "btn_f_long_clicked()",     "btn_left_pressed()",
        "btn_right_pressed()",        "btn_top_pressed()",        "btn_bottom_pressed()",
        "btn_tele_pressed()",         "btn_wide_pressed()",       "brightness_changed(int)",
        "contrast_changed(int)",      "nr_changed(int)",          "saturation_changed(int)",
        "sharpness_changed(int)",     "gamma_changed(int)",       "white_balance_changed(int)",
        "zoom_changed(int)",          "frequency_changed(int)",   "onStateChanged_flip(int)",
        "onStateChanged_mirror(int)", "slider_changed(int)",      "btn_close_clicked()",
        "btn_min_clicked()"};
    const QMetaObject* meta = window->metaObject();
    QCOMPARE(meta->className(), "Main_Widget");
    QStringList declared;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        QCOMPARE(meta->method(i).methodType(), QMetaMethod::Slot);
        QCOMPARE(meta->method(i).access(), QMetaMethod::Private);
        declared << QString::fromLatin1(meta->method(i).methodSignature());
    }
    QCOMPARE(declared, expected);
}

// onCall is replaced, so this test records no events. The lambda reads the field at the very
// moment of the brightness write (VideoProcAmp,0). If the field were updated only after the write,
// shownAtWrite would still hold the old text.
void tst_control_bindings::sliderShowsItsValueBeforeWritingIt() {
    auto* field = child<QLineEdit>("edt_brightness");
    QString shownAtWrite;
    platform->onCall = [&](const std::string& call) {
        if (call.find("ksPropertySet.Set(VideoProcAmp,0)") != std::string::npos) {
            shownAtWrite = field->text();
        }
    };
    child<QSlider>("slider_brightness")->setValue(-33);
    QCOMPARE(shownAtWrite, QStringLiteral("-33"));
    QCOMPARE(field->text(), QStringLiteral("-33"));
}

// Ten successive values must give ten separate writes and ten traces, none merged. The field then
// shows the last value, 10.
void tst_control_bindings::tenValuesGiveTenWrites() {
    auto* slider = child<QSlider>("slider_contrast");
    for (int value = 1; value <= 10; ++value) {
        slider->setValue(value);
    }
    QStringList expected;
    QStringList traces;
    for (int value = 1; value <= 10; ++value) {
        expected << ks("VideoProcAmp", 1, value, 2);
        traces << QStringLiteral("contrast_changed( %1 )").arg(value);
    }
    QCOMPARE(writes(), expected);
    QCOMPARE(debugLines(), traces);
    QCOMPARE(child<QLineEdit>("edt_contrast")->text(), QStringLiteral("10"));
}

// Rows with an empty trace expect no debug line at all. Only brightness, contrast and saturation
// trace. Zoom goes to CameraControl,3 with flags 0 instead of a processing-amplifier write.
void tst_control_bindings::eachSliderReachesItsSetter_data() {
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("trace");
    QTest::newRow("brightness") << "slider_brightness"
                                << "edt_brightness" << ks("VideoProcAmp", 0, 7, 2)
                                << "brightness_changed( 7 )";
    QTest::newRow("contrast") << "slider_contrast"
                              << "edt_contrast" << ks("VideoProcAmp", 1, 7, 2)
                              << "contrast_changed( 7 )";
    QTest::newRow("hue") << "slider_3dnr"
                         << "edt_3dnr" << ks("VideoProcAmp", 2, 7, 2) << "";
    QTest::newRow("saturation") << "slider_saturation"
                                << "edt_saturation" << ks("VideoProcAmp", 3, 7, 2)
                                << "saturation_changed( 7 )";
    QTest::newRow("sharpness") << "slider_sharpness"
                               << "edt_sharpness" << ks("VideoProcAmp", 4, 7, 2) << "";
    QTest::newRow("gamma") << "slider_gamma"
                           << "edt_gamma" << ks("VideoProcAmp", 5, 107, 2) << "";
    QTest::newRow("zoom") << "slider_zoom"
                          << "edt_zoom" << ks("CameraControl", 3, 107, 0) << "";
}

void tst_control_bindings::eachSliderReachesItsSetter() {
    QFETCH(QString, slider);
    QFETCH(QString, field);
    QFETCH(QString, write);
    QFETCH(QString, trace);
    // The slider value is read back from the expected write. Taking "...value=107 flags=2" after
    // "value=" gives "107 flags=2", and its first space-separated section gives 107.
    const int value = write.section(QLatin1String("value="), 1).section(' ', 0, 0).toInt();
    child<QSlider>(slider.toLatin1().constData())->setValue(value);
    QCOMPARE(writes(), QStringList{write});
    // An empty trace in the row means the slider must log nothing.
    QCOMPARE(debugLines(), trace.isEmpty() ? QStringList() : QStringList{trace});
    QCOMPARE(child<QLineEdit>(field.toLatin1().constData())->text(), QString::number(value));
}

// A slider set to the value it already has emits no change. So brightness, set to 0, never appears
// among the reset writes, while contrast and the others do.
void tst_control_bindings::resetPutsEveryControlBackToItsDefault() {
    // Defaults: zoom 100, brightness 0, contrast 32, hue 0, saturation 55, sharpness 2,
    // gamma 150, power-line 1 (50 Hz). Brightness already sits at its default.
    child<QSlider>("slider_brightness")->setValue(0);
    // Zoom moved away from its default of 100, and frequency set to OFF, so the reset must change
    // both.
    child<QSlider>("slider_zoom")->setValue(300);
    child<QComboBox>("cbo_frequency")->setCurrentIndex(0);
    // Drops the writes made by the setup steps above, so only the reset's writes are compared.
    events.clear();

    QTest::mouseClick(child<QPushButton>("btn_reset"), Qt::LeftButton);

    QStringList expected = {
        ks("CameraControl", 3, 100, 0),  // zoom
        ks("VideoProcAmp", 1, 32, 2),    // contrast; brightness is already at 0
        ks("VideoProcAmp", 2, 0, 2),     // hue
        ks("VideoProcAmp", 3, 55, 2),    // saturation
        ks("VideoProcAmp", 4, 2, 2),     // sharpness
        ks("VideoProcAmp", 5, 150, 2),   // gamma
        ks("VideoProcAmp", 13, 1, 2),    // "50HZ", found by its item data
        ks("VideoProcAmp", 7, 1, 1),     // automatic white balance
    };
    expected << pictureDefaultWrites();
    QCOMPARE(writes(), expected);
    QCOMPARE(child<QComboBox>("cbo_frequency")->currentText(), QStringLiteral("50HZ"));
    QCOMPARE(child<QLineEdit>("edt_zoom")->text(), QStringLiteral("100"));
    QCOMPARE(child<QLineEdit>("edt_gamma")->text(), QStringLiteral("150"));
}

// Rebuilds the window with a platform that has no camera, then plugs the camera in. The reset must
// read ranges and defaults from the camera itself. Unlike the test above, brightness is written
// here as well.
void tst_control_bindings::resetOfACameraPluggedInLaterUsesItsOwnDefaults() {
    // The panel starts without the camera: every slider at 0 with a range of 0..0.
    delete window;
    // The recording lambda lives in the platform's onCall, so it is copied out before the platform
    // is deleted. It captures only the fixture, which stays alive.
    const auto record = platform->onCall;
    delete platform;
    platform = new ScriptedPlatform;
    platform->onCall = record;
    window = new Main_Widget;
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(child<QSlider>("slider_zoom")->maximum(), 0);
    platform->devices.push_back(Camera(kCameraPath, "PTZ"));
    events.clear();

    QTest::mouseClick(child<QPushButton>("btn_reset"), Qt::LeftButton);

    // The camera is read first (nothing written), then each slider goes from the camera's value
    // to its default, and every default written is one the camera reported.
    QStringList expected = {
        ks("CameraControl", 3, 100, 0), ks("VideoProcAmp", 0, 0, 2),  ks("VideoProcAmp", 1, 32, 2),
        ks("VideoProcAmp", 2, 0, 2),    ks("VideoProcAmp", 3, 55, 2), ks("VideoProcAmp", 4, 2, 2),
        ks("VideoProcAmp", 5, 150, 2),  ks("VideoProcAmp", 13, 1, 2), ks("VideoProcAmp", 7, 1, 1),
    };
    expected << pictureDefaultWrites();
    QCOMPARE(writes(), expected);
    QCOMPARE(child<QSlider>("slider_zoom")->minimum(), 100);
    QCOMPARE(child<QSlider>("slider_zoom")->maximum(), 400);
    QCOMPARE(child<QLineEdit>("edt_zoom")->text(), QStringLiteral("100"));
    QCOMPARE(child<QLineEdit>("edt_gamma")->text(), QStringLiteral("150"));
    QCOMPARE(child<QComboBox>("cbo_frequency")->currentText(), QStringLiteral("50HZ"));
}

// Home writes zoom 100, pan 0 and tilt 0 with flags 2. Yet the zoom field and slider read 250
// afterwards, not the 100 just written.
void tst_control_bindings::homeLeavesTheZoomFieldAlone() {
    QTest::mouseClick(child<QPushButton>("btn_home"), Qt::LeftButton);
    QCOMPARE(writes(), QStringList({"dev0.cameraControl.Set(3) value=100 flags=2",
                                    "dev0.cameraControl.Set(0) value=0 flags=2",
                                    "dev0.cameraControl.Set(1) value=0 flags=2"}));
    QCOMPARE(child<QLineEdit>("edt_zoom")->text(), QStringLiteral("250"));
    QCOMPARE(child<QSlider>("slider_zoom")->value(), 250);
}

// Each state change, partial ones included, gives exactly one write, and all six go to
// CameraControl id 2. The value list is the exact sequence the window's two slots produce for this
// order of changes.
void tst_control_bindings::mirrorAndFlipSendTheirOwnCommands() {
    auto* mirror = child<QCheckBox>("chk_mirror");
    auto* flip = child<QCheckBox>("chk_flip");
    mirror->setChecked(true);
    flip->setChecked(true);
    mirror->setChecked(false);
    flip->setCheckState(Qt::PartiallyChecked);
    flip->setChecked(false);
    mirror->setCheckState(Qt::PartiallyChecked);
    QCOMPARE(writes(), QStringList({ks("CameraControl", 2, 1, 0), ks("CameraControl", 2, 3, 0),
                                    ks("CameraControl", 2, 2, 0), ks("CameraControl", 2, 4, 0),
                                    ks("CameraControl", 2, 4, 0), ks("CameraControl", 2, 2, 0)}));
}

// Index -1 leaves the combo with no current item. It writes nothing but is still traced, with -1.
void tst_control_bindings::antiFlicker_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("OFF") << 0 << QStringList{ks("VideoProcAmp", 13, 0, 2)};
    QTest::newRow("50HZ") << 1 << QStringList{ks("VideoProcAmp", 13, 1, 2)};
    QTest::newRow("none") << -1 << QStringList();
}

void tst_control_bindings::antiFlicker() {
    QFETCH(int, index);
    QFETCH(QStringList, expected);
    child<QComboBox>("cbo_frequency")->setCurrentIndex(index);  // the camera said 60 Hz
    QCOMPARE(writes(), expected);
    QCOMPARE(debugLines(), QStringList{QStringLiteral("frequency_changed( %1 )").arg(index)});
}

// Left, up and wide carry direction -1; right, down and tele carry +1.
void tst_control_bindings::clickStopsThenTraces_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("direction");
    QTest::newRow("left") << "btn_left" << kPan << -1;
    QTest::newRow("right") << "btn_right" << kPan << 1;
    QTest::newRow("up") << "btn_top" << kTilt << -1;
    QTest::newRow("down") << "btn_bottom" << kTilt << 1;
    QTest::newRow("tele") << "btn_tele" << kZoom << 1;
    QTest::newRow("wide") << "btn_wide" << kZoom << -1;
}

// A click is a press then a release. The press writes the start, and the click slot writes the
// stop and then the "button released" trace. Exactly three events also show that the guard adds no
// second stop for a release inside the button.
void tst_control_bindings::clickStopsThenTraces() {
    QFETCH(QString, button);
    QFETCH(int, axis);
    QFETCH(int, direction);
    QTest::mouseClick(child<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(events.size(), 3);
    QCOMPARE(events[0], move(axis, direction));
    QCOMPARE(events[1], move(axis, 0));
    QVERIFY2(events[2].endsWith(QLatin1String(" button released ---> \"\"")),
             qPrintable(events[2]));
}

// The true last argument marks the events as auto-repeat, as a held key produces them. The guard's
// press_of_key ignores such events. If they counted, tilt would stop and restart five times. The
// expected result is one start, one stop and one trace.
void tst_control_bindings::heldKeyIgnoresAutoRepeat() {
    QTest::keyPress(window, Qt::Key_Up);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(window, &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(window, &press);
    }
    QTest::keyRelease(window, Qt::Key_Up);
    QCOMPARE(writes(), QStringList({move(kTilt, -1), move(kTilt, 0)}));
    QCOMPARE(debugLines().size(), 1);
    QVERIFY(debugLines()[0].contains(QLatin1String(" button released --->")));
}

// 2100 ms passes the two-second threshold. On a long click the trace comes before the stop, the
// reverse of the order for a plain click.
void tst_control_bindings::keyHeldPastTwoSecondsIsALongClick() {
    QTest::keyPress(window, Qt::Key_Down);
    QTest::qWait(2100);
    QTest::keyRelease(window, Qt::Key_Down);
    QCOMPARE(events.size(), 3);
    QCOMPARE(events[0], move(kTilt, 1));
    QVERIFY2(events[1].contains(QLatin1String(" button long click --->")), qPrintable(events[1]));
    QCOMPARE(events[2], move(kTilt, 0));
}

// Shift and Control must not change which axis moves. Key_T with or without Shift zooms in.
void tst_control_bindings::keysIgnoreModifiersAndCase_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("direction");
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << kTilt << -1;
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << kPan << -1;
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << kPan << 1;
    QTest::newRow("T") << int(Qt::Key_T) << int(Qt::ShiftModifier) << kZoom << 1;
    QTest::newRow("t") << int(Qt::Key_T) << 0 << kZoom << 1;
    QTest::newRow("w") << int(Qt::Key_W) << 0 << kZoom << -1;
}

// keyClick presses and releases, so each row expects a start and then a stop on its axis.
void tst_control_bindings::keysIgnoreModifiersAndCase() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, axis);
    QFETCH(int, direction);
    QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(writes(), QStringList({move(axis, direction), move(axis, 0)}));
}

// Space is left unaccepted, while Up is accepted and starts tilt.
void tst_control_bindings::otherKeysReachTheBaseClass() {
    // The base class leaves a key it does not handle unaccepted, for the parent to see.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(window, &space);
    QVERIFY(!space.isAccepted());
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(window, &up);
    QVERIFY(up.isAccepted());
    QCOMPARE(writes(), QStringList{move(kTilt, -1)});
    // Ends the tilt started above; its writes are not checked.
    QKeyEvent upReleased(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(window, &upReleased);
}

// Tab index 1 holds the brightness slider. With the slider focused, Right moves the slider and
// writes its new value, 13, instead of panning.
void tst_control_bindings::focusedSliderKeepsItsArrowKeys() {
    child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    auto* slider = child<QSlider>("slider_brightness");
    slider->setFocus();
    QVERIFY(slider->hasFocus());
    events.clear();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(writes(), QStringList{ks("VideoProcAmp", 0, 13, 2)});
    // T is not the slider's: it still reaches the window.
    events.clear();
    QTest::keyClick(slider, Qt::Key_T);
    QCOMPARE(writes(), QStringList({move(kZoom, 1), move(kZoom, 0)}));
}

namespace {

// The eight buttons that draw a strip and tell a long click from a click.
struct StripButton {
    // The button's object name.
    const char* name;
    // The resource file holding the button's strip of frames.
    const char* file;
    // How many equal-width frames lie side by side in the strip.
    int frames;
};
// The order matters. holdEveryStripButton releases in this order, so minimise and close come last.
// The draw test takes its rows from here too.
const StripButton kStripButtons[] = {
    {"btn_top", "up.png", 3},      {"btn_bottom", "down.png", 3}, {"btn_left", "left.png", 3},
    {"btn_right", "right.png", 3}, {"btn_tele", "tele.png", 3},   {"btn_wide", "wide.png", 3},
    {"btn_min", "min.png", 1},     {"btn_close", "close.png", 1},
};

}  // namespace

// Pressed for real, all eight at once for `held` ms, then released; minimise and close last,
// since they take the window away, which ends the other presses.
void tst_control_bindings::holdEveryStripButton(int held, bool longClick) {
    // QSignalSpy cannot be copied, so each spy is held by pointer.
    std::vector<std::unique_ptr<QSignalSpy>> clicks, longClicks;
    for (const StripButton& strip : kStripButtons) {
        auto* button = child<State_Button>(strip.name);
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        longClicks.push_back(std::make_unique<QSignalSpy>(button, &State_Button::long_clicked));
        // All eight buttons are pressed before any is released, so their presses overlap.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2));
    }
    // The hold time decides the outcome against the two-second threshold: 2100 ms gives long
    // clicks, 1200 ms gives clicks.
    QTest::qWait(held);
    for (const StripButton& strip : kStripButtons) {
        auto* button = child<State_Button>(strip.name);
        // Releasing btn_min must minimise the window before btn_close is released.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(2, 2));
        if (button->objectName() == "btn_min") {
            QVERIFY(window->isMinimized());
        }
    }
    QVERIFY(!window->isVisible());
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        // Each button gives exactly one click or exactly one long click, never both. Index i
        // follows the kStripButtons order.
        QVERIFY2(clicks[i]->count() == (longClick ? 0 : 1), kStripButtons[i].name);
        QVERIFY2(longClicks[i]->count() == (longClick ? 1 : 0), kStripButtons[i].name);
    }
}

// Long-click mode on with 2000 ms on all eight: a hold of 2.1 s long-clicks, one of 1.2 s
// clicks, and minimise and close act on either.
void tst_control_bindings::minimiseAndCloseOnClickAndLongClick() {
    holdEveryStripButton(2100, true);
}

void tst_control_bindings::stripButtonsClickBeforeTwoSeconds() {
    holdEveryStripButton(1200, false);
}

void tst_control_bindings::stateButtonsDrawTheirStrip_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("frames");
    for (const StripButton& strip : kStripButtons) {
        QTest::newRow(strip.name) << strip.name << strip.file << strip.frames;
    }
}

// Each button draws, centred, the frame of its own strip: frame 0 at rest, frame 1 under the
// pointer where the strip has one.
void tst_control_bindings::stateButtonsDrawTheirStrip() {
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(int, frames);
    auto* widget = child<State_Button>(button.toLatin1().constData());
    // Converted to the format of the rendered shot, so pixels compare exactly.
    const QImage strip = QImage(QStringLiteral(":/Main_Widget/Resources/") + file)
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!strip.isNull());
    // For example, a 3-frame strip 96 pixels wide gives frames 32 pixels wide.
    const int width = strip.width() / frames;
    for (const int state : {0, 1}) {
        // Leave puts the button at rest (state 0) and Enter puts it under the pointer (state 1).
        QEvent hover(state == 0 ? QEvent::Leave : QEvent::Enter);
        QApplication::sendEvent(widget, &hover);
        QImage shot(widget->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        // Rendering with DrawChildren only and no background flag keeps just the button's own
        // painting on the transparent image.
        widget->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage frame =
            strip.copy((state < frames ? state : 0) * width, 0, width, strip.height());
        // The offset that centres the frame. For example, a 40-wide button with a 32-wide frame
        // gives x = 4.
        const QPoint at((widget->width() - width) / 2, (widget->height() - strip.height()) / 2);
        int compared = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                // Partly transparent pixels blend with whatever lies beneath, so only fully opaque
                // ones are compared exactly.
                if (qAlpha(frame.pixel(x, y)) != 255 || !shot.rect().contains(at + QPoint(x, y)))
                    continue;  // only where the frame hides whatever lies beneath it
                ++compared;
                QVERIFY2(shot.pixel(at + QPoint(x, y)) == frame.pixel(x, y),
                         qPrintable(QStringLiteral("state %1 at %2,%3").arg(state).arg(x).arg(y)));
            }
        }
        // At least one pixel must have been compared, so a frame lying wholly outside the shot
        // cannot pass unchecked.
        QVERIFY(compared > 0);
    }
}

void tst_control_bindings::readmeOpensTheRelativeFileName() {
    UrlCatcher catcher;
    // A relative URL has an empty scheme, so the handler registered for the empty scheme receives
    // it.
    QDesktopServices::setUrlHandler(QString(), &catcher, "open");
    QTest::mouseClick(child<QPushButton>("btn_readme"), Qt::LeftButton);
    // Unset before the checks, so a failed comparison does not leave the catcher installed.
    QDesktopServices::unsetUrlHandler(QString());
    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened[0], QUrl(QStringLiteral("readme.txt")));
    // The URL must stay the bare file name, not one resolved to an absolute path.
    QVERIFY(catcher.opened[0].isRelative());
}

// Eight rows cover mouse or key with each of four endings. Releasing outside the button applies
// only to the mouse.
void tst_control_bindings::movementStopsHoweverThePressEnds_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("ending");
    for (bool byKey : {false, true}) {
        const char* how = byKey ? "key" : "mouse";
        for (const char* ending : {"focus out", "deactivate", "minimise", "close"}) {
            QTest::addRow("%s, %s", how, ending) << byKey << QString::fromLatin1(ending);
        }
    }
    QTest::newRow("mouse, release outside") << false << "release outside";
}

// Whatever ends the press must bring the pan stop exactly once. The real release that comes later
// must then write nothing, click nothing and trace nothing.
void tst_control_bindings::movementStopsHoweverThePressEnds() {
    QFETCH(bool, byKey);
    QFETCH(QString, ending);
    auto* left = child<State_Button>("btn_left");
    if (byKey) {
        QTest::keyPress(window, Qt::Key_Left);
    } else {
        QTest::mousePress(left, Qt::LeftButton, {}, QPoint(5, 5));
    }
    QCOMPARE(writes(), QStringList{move(kPan, -1)});

    if (ending == "focus out") {
        child<QSlider>("slider_zoom")->setFocus();
    } else if (ending == "deactivate") {
        QEvent deactivate(QEvent::WindowDeactivate);
        // Sent straight to the window, which is where the guard's filter is installed.
        QApplication::sendEvent(window, &deactivate);
    } else if (ending == "minimise") {
        window->showMinimized();
    } else if (ending == "close") {
        window->close();
    } else if (ending == "release outside") {
        // (60,5) lies outside the button, which spans 32 by 60 pixels. The release therefore
        // clicks nothing, and the guard sends the stop once the button has handled it.
        QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(60, 5));
    }
    QCOMPARE(writes(), QStringList({move(kPan, -1), move(kPan, 0)}));

    // The physical release that follows sends nothing more and clicks nothing.
    if (byKey) {
        QTest::keyRelease(window, Qt::Key_Left);
    } else if (ending != "release outside") {
        QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(5, 5));
    }
    QCOMPARE(writes(), QStringList({move(kPan, -1), move(kPan, 0)}));
    // No trace shows that no click or long-click slot ran.
    QVERIFY(debugLines().isEmpty());
}

void tst_control_bindings::releaseInsideStopsOnce() {
    auto* left = child<State_Button>("btn_left");
    QTest::mousePress(left, Qt::LeftButton, {}, QPoint(5, 5));
    // The release is still inside the button, so the click slot stops and traces. The clicked
    // handler has cleared `running` by the time the guard settles, so the guard adds no second
    // stop.
    QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(31, 59));  // the far corner pixel
    // stop_all then finds nothing running and writes nothing.
    window->close();                                                // nothing is held any more
    QCOMPARE(writes(), QStringList({move(kPan, -1), move(kPan, 0)}));
    QCOMPARE(debugLines().size(), 1);
}

// Each step is "key press|release", "press|release left|right|middle in|out" or "move in|out".
// Expected lists name the pan start and stop writes. A right or middle press never starts a
// movement, which is why "right click alone" expects nothing.
void tst_control_bindings::noButtonOrderLeavesAMovementRunning_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    const QString start = move(kPan, -1), stop = move(kPan, 0);
    // Re-entering with the left button held emits pressed() again, hence a second start.
    QTest::newRow("left held, right click outside, back in, left released inside")
        << QStringList{"press left in",     "move out", "press right out",
                       "release right out", "move in",  "release left in"}
        << QStringList{start, start, stop};
    QTest::newRow("key held, right press on the arrow, out, right released, key released")
        << QStringList{"key press", "press right in", "move out", "release right out",
                       "key release"}
        << QStringList{start, stop};
    QTest::newRow("left held, middle click inside, left released inside")
        << QStringList{"press left in", "press middle in", "release middle in", "release left in"}
        << QStringList{start, stop};
    // The key starts the pan and the left press emits pressed() again. Letting go of the key alone
    // must not stop, since the mouse still holds the press.
    QTest::newRow("key and left held, key released first")
        << QStringList{"key press", "press left in", "key release", "release left in"}
        << QStringList{start, start, stop};
    QTest::newRow("left held, key pressed and released, left released outside")
        << QStringList{"press left in", "key press", "key release", "release left out"}
        << QStringList{start, start, stop};
    QTest::newRow("right click alone")
        << QStringList{"press right in", "release right in"} << QStringList{};
}

// Every order of mouse buttons, keys and pointer moves ends with the axis stopped once nothing
// holds the press, and with no stop while something still does.
void tst_control_bindings::noButtonOrderLeavesAMovementRunning() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    auto* left = child<State_Button>("btn_left");
    const QPoint in(5, 5), out(60, 5);
    // The mouse buttons still down, carried in every later event as a real one would carry them.
    Qt::MouseButtons held;
    for (const QString& step : steps) {
        const QStringList words = step.split(' ');
        if (words[0] == "key") {
            // Keys go to the window, whose filter and key handling turn them into presses of
            // btn_left.
            QTest::keyEvent(words[1] == "press" ? QTest::Press : QTest::Release, window,
                            Qt::Key_Left);
            continue;
        }
        const QPoint at = words.last() == "in" ? in : out;
        if (words[0] == "move") {
            // Moving back in with the left button held lets the button press itself again, which
            // emits pressed() and a second start.
            QMouseEvent moved(QEvent::MouseMove, at, left->mapToGlobal(at), Qt::NoButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(left, &moved);
            continue;
        }
        const Qt::MouseButton button = words[1] == "left"    ? Qt::LeftButton
                                       : words[1] == "right" ? Qt::RightButton
                                                             : Qt::MiddleButton;
        const bool press = words[0] == "press";
        // Updated before the event is built, so a press lists its own button among those held and
        // a release does not.
        held = press ? held | button : held & ~button;
        QMouseEvent event(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at,
                          left->mapToGlobal(at), button, held, Qt::NoModifier);
        // Sent straight to the button, so the guard's filter on it sees each event before and
        // after the button does.
        QApplication::sendEvent(left, &event);
    }
    QCOMPARE(writes(), expected);
    // Closing runs stop_all. Since every row already ends with nothing running, nothing more may
    // be written.
    window->close();  // nothing holds a press any more: nothing more to stop
    QCOMPARE(writes(), expected);
}

WINDOW_TEST_MAIN(tst_control_bindings)

#include "tst_control_bindings.moc"
