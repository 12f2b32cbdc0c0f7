// The strip frame State_Button paints for each state, checked on the grabbed button against a
// synthetic strip whose frames each have a colour of their own. Run also on a screen of device
// pixel ratio 2 (QT_SCALE_FACTOR=2), where each strip has a "@2x" twin in colours of its own.
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include "state_button.h"

namespace {

const QVector<QColor> kFrameColours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
const QVector<QColor> kTwinColours = {Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow,
                                      Qt::darkMagenta};
constexpr int kFrameSize = 10;

bool highDpi() {
    return qApp->devicePixelRatio() > 1;
}

// The colour of the logical pixel `pos` of a grab, or an invalid colour where its device pixels
// differ: a frame cut or placed off the device pixel grid shows as such a pixel.
QColor pixelAt(const QImage& shown, QPoint pos) {
    const int ratio = qRound(shown.devicePixelRatio());
    const QColor colour = shown.pixelColor(pos * ratio);
    for (int dy = 0; dy < ratio; ++dy) {
        for (int dx = 0; dx < ratio; ++dx) {
            if (shown.pixelColor(pos * ratio + QPoint(dx, dy)) != colour) {
                return QColor();
            }
        }
    }
    return colour;
}

// Index of the frame colour at `pos` of the grabbed button, or -1 for none; on a high-DPI
// screen only the twin's colours count.
int frameAt(State_Button* button, QPoint pos) {
    const QColor colour = pixelAt(button->grab().toImage(), pos);
    return (highDpi() ? kTwinColours : kFrameColours).indexOf(QColor(colour.rgb()));
}

void paintStrip(const QString& path, int frames, int size, const QVector<QColor>& colours) {
    QImage image(size * frames, size, QImage::Format_ARGB32);
    for (int i = 0; i < frames; ++i) {
        for (int x = 0; x < size; ++x) {
            for (int y = 0; y < size; ++y) {
                image.setPixelColor(i * size + x, y, colours.at(i));
            }
        }
    }
    image.save(path);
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
    // A strip of `frames` frames of 10 x 10, frame i in colour i, and its "@2x" twin; written
    // once per count.
    QString strip(int frames);

    QTemporaryDir m_dir;
};

void TestStateButtonFrames::initTestCase() {
    QVERIFY(m_dir.isValid());
}

QString TestStateButtonFrames::strip(int frames) {
    const QString path = m_dir.filePath(QString("strip%1.png").arg(frames));
    if (!QFile::exists(path)) {
        paintStrip(path, frames, kFrameSize, kFrameColours);
        paintStrip(m_dir.filePath(QString("strip%1@2x.png").arg(frames)), frames, 2 * kFrameSize,
                   kTwinColours);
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
    // column and row 2 (marked red) land on the button's first column and row. It has no twin:
    // on a high-DPI screen the 1x frame is scaled up in the same place.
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

    QCOMPARE(pixelAt(shown, QPoint(0, 0)), QColor(Qt::red));
    QCOMPARE(pixelAt(shown, QPoint(0, 6)), QColor(Qt::red));
    QCOMPARE(pixelAt(shown, QPoint(6, 0)), QColor(Qt::red));
    QCOMPARE(pixelAt(shown, QPoint(1, 1)), QColor(Qt::green));
    QCOMPARE(pixelAt(shown, QPoint(9, 9)), QColor(Qt::green));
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
