// The strip frame State_Button paints for each state, checked on the grabbed button against a
// synthetic strip whose frames each have a colour of their own.
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include "state_button.h"

namespace {

const QVector<QColor> kFrameColours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
constexpr int kFrameSize = 10;

// Index of the frame colour at `pos` of the grabbed button, or -1 for none.
int frameAt(State_Button* button, QPoint pos) {
    const QColor colour = button->grab().toImage().pixelColor(pos);
    return kFrameColours.indexOf(QColor(colour.rgb()));
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void sendPlain(QWidget* widget, QEvent::Type type) {
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

class TestStateButtonFrames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void frameForState_data();
    void frameForState();
    void frameLargerThanButtonIsCentredAtNegativeOffset();
    void missingStripDrawsNothing();

private:
    // A strip of `frames` frames of 10 x 10, frame i in colour i; written once per count.
    QString strip(int frames);

    QTemporaryDir m_dir;
};

void TestStateButtonFrames::initTestCase() {
    QVERIFY(m_dir.isValid());
}

QString TestStateButtonFrames::strip(int frames) {
    const QString path = m_dir.filePath(QString("strip%1.png").arg(frames));
    if (!QFile::exists(path)) {
        QImage image(kFrameSize * frames, kFrameSize, QImage::Format_ARGB32);
        for (int i = 0; i < frames; ++i) {
            for (int x = 0; x < kFrameSize; ++x) {
                for (int y = 0; y < kFrameSize; ++y) {
                    image.setPixelColor(i * kFrameSize + x, y, kFrameColours.at(i));
                }
            }
        }
        image.save(path);
    }
    return path;
}

void TestStateButtonFrames::frameForState_data() {
    QTest::addColumn<int>("frames");      // frames in the strip file
    QTest::addColumn<int>("frameCount");  // count handed to set_state_pixmap
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("expected");

    const struct {
        int frames;
        const char* state;
        int expected;
    } rows[] = {
        {1, "normal", 0},
        {1, "hover", 0},
        {1, "pressed", 0},
        {1, "disabled", 0},
        {1, "checked", 0},
        {3, "normal", 0},
        {3, "hover", 1},
        {3, "pressed", 2},
        {3, "released inside", 0},
        {3, "released outside", 0},
        {3, "left while pressed", 0},
        {3, "back while pressed", 1},
        {3, "disabled", 0},
        {3, "checked", 1},
        {3, "checked and pressed", 1},
        {3, "disabled and checked", 0},
        {4, "disabled", 3},
        {4, "checked", 1},
        {5, "normal", 0},
        {5, "hover", 1},
        {5, "pressed", 2},
        {5, "disabled", 3},
        {5, "checked", 4},
        {5, "checked and pressed", 4},
        {5, "disabled and checked", 3},
    };
    for (const auto& row : rows) {
        QTest::addRow("%d frames, %s", row.frames, row.state)
            << row.frames << row.frames << QString(row.state) << row.expected;
    }
    // A strip cannot have fewer than one frame: the whole image is frame 0.
    QTest::newRow("count 0, normal") << 1 << 0 << QString("normal") << 0;
    QTest::newRow("count 0, pressed") << 1 << 0 << QString("pressed") << 0;
    QTest::newRow("count -3, hover") << 1 << -3 << QString("hover") << 0;
}

void TestStateButtonFrames::frameForState() {
    QFETCH(int, frames);
    QFETCH(int, frameCount);
    QFETCH(QString, state);
    QFETCH(int, expected);

    State_Button button;
    button.resize(30, 30);
    button.set_state_pixmap(strip(frames), frameCount);

    const QPoint inside(5, 5);
    if (state.contains("checked")) {
        button.setCheckable(true);
        button.setChecked(true);
    }
    if (state.contains("disabled")) {
        button.setEnabled(false);
    }
    if (state == "hover") {
        sendPlain(&button, QEvent::Enter);
    } else if (state.contains("pressed") || state.startsWith("released") ||
               state.startsWith("back")) {
        sendPlain(&button, QEvent::Enter);
        sendMouse(&button, QEvent::MouseButtonPress, inside);
    }
    if (state == "released inside") {
        sendMouse(&button, QEvent::MouseButtonRelease, inside);
    } else if (state == "released outside") {
        sendMouse(&button, QEvent::MouseButtonRelease, QPoint(45, 5));
    } else if (state == "left while pressed") {
        sendPlain(&button, QEvent::Leave);
    } else if (state == "back while pressed") {
        sendPlain(&button, QEvent::Leave);
        sendPlain(&button, QEvent::Enter);
    }

    // The 10 x 10 frame sits centred in the 30 x 30 button: pixels 10 to 19.
    QCOMPARE(frameAt(&button, QPoint(15, 15)), expected);
    QCOMPARE(frameAt(&button, QPoint(10, 10)), expected);
    QCOMPARE(frameAt(&button, QPoint(19, 19)), expected);
    QCOMPARE(frameAt(&button, QPoint(9, 15)), -1);
    QCOMPARE(frameAt(&button, QPoint(20, 15)), -1);
    QCOMPARE(frameAt(&button, QPoint(15, 9)), -1);
    QCOMPARE(frameAt(&button, QPoint(15, 20)), -1);
}

void TestStateButtonFrames::frameLargerThanButtonIsCentredAtNegativeOffset() {
    // A 15 x 15 frame on a 10 x 10 button: (10 - 15) / 2 truncates to -2, so the frame's
    // column and row 2 (marked red) land on the button's first column and row.
    const QString path = m_dir.filePath("large.png");
    QImage image(15, 15, QImage::Format_ARGB32);
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            image.setPixelColor(x, y, x == 2 || y == 2 ? Qt::red : Qt::green);
        }
    }
    QVERIFY(image.save(path));

    State_Button button;
    button.resize(10, 10);
    button.set_state_pixmap(path, 1);
    const QImage shown = button.grab().toImage();

    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(0, 6), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(6, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::green));
    QCOMPARE(shown.pixelColor(9, 9), QColor(Qt::green));
}

void TestStateButtonFrames::missingStripDrawsNothing() {
    State_Button button;
    button.resize(30, 30);
    button.set_state_pixmap(m_dir.filePath("no-such-strip.png"), 3);
    QSignalSpy clicked(&button, SIGNAL(clicked(bool)));

    QCOMPARE(frameAt(&button, QPoint(15, 15)), -1);
    sendMouse(&button, QEvent::MouseButtonPress, QPoint(15, 15));
    sendMouse(&button, QEvent::MouseButtonRelease, QPoint(15, 15));
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestStateButtonFrames)
#include "tst_state_button_frames.moc"
