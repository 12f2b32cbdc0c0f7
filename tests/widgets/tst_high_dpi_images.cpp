// Which file an image path resolves to for a pixel ratio, and style-sheet border images switched
// to their "@2x" twins with their slices counted in the twin's pixels.
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "high_dpi_images.h"

class TestHighDpiImages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pixmapForRatio_data();
    void pixmapForRatio();
    void styleSheetForRatio_data();
    void styleSheetForRatio();

private:
    QTemporaryDir m_dir;
};

// "twinned.png" (10 x 10) has a twin "twinned@2x.png" (20 x 20); "single.png" has none.
void TestHighDpiImages::initTestCase() {
    QVERIFY(m_dir.isValid());
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(m_dir.filePath("twinned.png")));
    QVERIFY(image.save(m_dir.filePath("single.png")));
    QImage twin(20, 20, QImage::Format_ARGB32);
    twin.fill(Qt::blue);
    QVERIFY(twin.save(m_dir.filePath("twinned@2x.png")));
}

void TestHighDpiImages::pixmapForRatio_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("switchedOff");  // QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING set
    QTest::addColumn<QColor>("colour");     // red: the 1x file, blue: its twin

    QTest::newRow("ratio 1") << "twinned.png" << 1.0 << false << QColor(Qt::red);
    QTest::newRow("ratio 2") << "twinned.png" << 2.0 << false << QColor(Qt::blue);
    QTest::newRow("ratio 1.25, as Qt rounds up")
        << "twinned.png" << 1.25 << false << QColor(Qt::blue);
    QTest::newRow("no twin") << "single.png" << 2.0 << false << QColor(Qt::red);
    QTest::newRow("switched off") << "twinned.png" << 2.0 << true << QColor(Qt::red);
}

// Whichever file it is, it paints at the 1x size.
void TestHighDpiImages::pixmapForRatio() {
    QFETCH(QString, file);
    QFETCH(qreal, ratio);
    QFETCH(bool, switchedOff);
    QFETCH(QColor, colour);
    if (switchedOff) {
        qputenv("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING", "1");
    }
    const QPixmap pixmap = load_pixmap_for_ratio(m_dir.filePath(file), ratio);
    qunsetenv("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING");
    QCOMPARE(pixmap.toImage().pixelColor(0, 0), colour);
    QCOMPARE(pixmap.size() / pixmap.devicePixelRatioF(), QSize(10, 10));
}

void TestHighDpiImages::styleSheetForRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("sheet");     // %1 stands for the folder of the images
    QTest::addColumn<QString>("expected");  // empty: unchanged

    QTest::newRow("ratio 1") << 1.0 << "border-image: url(%1/twinned.png) 4 4; border-width: 4 4;"
                             << "";
    QTest::newRow("two slices")
        << 2.0 << "QSlider::handle { border-image: url(%1/twinned.png) 4 4; border-width: 4 4; }"
        << "QSlider::handle { border-image: url(\"%1/twinned@2x.png\") 8 8; border-width: 4 4; }";
    QTest::newRow("four slices") << 2.0 << "border-image: url(%1/twinned.png) 0 3 0 3 ;"
                                 << "border-image: url(\"%1/twinned@2x.png\") 0 6 0 6 ;";
    QTest::newRow("one slice, quoted") << 2.0 << "border-image:url( '%1/twinned.png' ) 1;"
                                       << "border-image:url( \"%1/twinned@2x.png\" ) 2;";
    QTest::newRow("fractional ratio") << 1.5 << "border-image: url(%1/twinned.png) 4 4;"
                                      << "border-image: url(\"%1/twinned@2x.png\") 8 8;";
    QTest::newRow("no twin") << 2.0 << "border-image: url(%1/single.png) 4 4;"
                             << "";
    // Qt looks up the twin of a background image itself and draws it right.
    QTest::newRow("background image") << 2.0 << "background-image: url(%1/twinned.png);"
                                      << "";
    QTest::newRow("each border image")
        << 2.0
        << "a { border-image: url(%1/single.png) 1 1; } b { border-image: url(%1/twinned.png) 4 "
           "4; } c { border-image: url(%1/twinned.png) 2 2; }"
        << "a { border-image: url(%1/single.png) 1 1; } b { border-image: "
           "url(\"%1/twinned@2x.png\") 8 8; } c { border-image: url(\"%1/twinned@2x.png\") 4 4; }";
}

void TestHighDpiImages::styleSheetForRatio() {
    QFETCH(qreal, ratio);
    QFETCH(QString, sheet);
    QFETCH(QString, expected);
    sheet = sheet.arg(m_dir.path());
    expected = expected.isEmpty() ? sheet : expected.arg(m_dir.path());
    QCOMPARE(style_sheet_for_ratio(sheet, ratio), expected);
}

QTEST_MAIN(TestHighDpiImages)
#include "tst_high_dpi_images.moc"
