// The artwork generator's PNG and ICO encoders, read back by Qt's own decoders: every pixel
// must come back as it went in, whatever row filter or padding the encoder chose.
#include <QImage>
#include <QtTest>

#include "ico_writer.h"
#include "png_writer.h"

namespace {

// Noise and smooth ramps side by side, so that rows favour different PNG filters.
std::vector<uint8_t> pattern(int width, int height, bool opaque) {
    std::vector<uint8_t> rgba;
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool noisy = (x + y) % 3 == 0;
            rgba.push_back(static_cast<uint8_t>(noisy ? seed >> 24 : x * 7));
            rgba.push_back(static_cast<uint8_t>(noisy ? seed >> 16 : y * 11));
            rgba.push_back(static_cast<uint8_t>(noisy ? seed >> 8 : (x * y) & 0xff));
            rgba.push_back(static_cast<uint8_t>(opaque ? 255 : (noisy ? seed >> 4 : 255 - x)));
        }
    }
    return rgba;
}

QRgb expected(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return qRgba(p[0], p[1], p[2], p[3]);
}

}  // namespace

class ArtworkEncodersTest : public QObject {
    Q_OBJECT

private slots:
    void pngRoundTrip_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("rgb");
        QTest::newRow("one pixel") << 1 << 1 << false;
        QTest::newRow("rgba 37 x 23") << 37 << 23 << false;
        QTest::newRow("rgb 37 x 23") << 37 << 23 << true;
        QTest::newRow("rgb 1 x 9") << 1 << 9 << true;
    }

    void pngRoundTrip() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, rgb);
        const std::vector<uint8_t> rgba = pattern(width, height, rgb);
        const std::vector<uint8_t> png = artwork::encodePng(
            width, height, rgba, rgb ? artwork::PngColor::Rgb : artwork::PngColor::Rgba);
        QImage image;
        QVERIFY(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        QCOMPARE(image.hasAlphaChannel(), !rgb);
        image = image.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(width, height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (image.pixel(x, y) != expected(rgba, width, x, y)) {
                    QFAIL(qPrintable(QString("pixel %1, %2 differs").arg(x).arg(y)));
                }
            }
        }
    }

    // An odd width pads both the colour rows and the mask rows; Qt reads a 24-bit icon's
    // colours and leaves its mask to Windows, so the mask is read here directly.
    void icoRoundTrip() {
        const int width = 5, height = 3;
        std::vector<uint8_t> rgba = pattern(width, height, true);
        rgba[(1 * width + 3) * 4 + 3] = 40;  // one see-through pixel at (3, 1)
        const std::vector<uint8_t> ico = artwork::encodeIco(width, height, rgba);

        QImage image;
        QVERIFY(image.loadFromData(ico.data(), static_cast<int>(ico.size()), "ICO"));
        QCOMPARE(image.size(), QSize(width, height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb want = x == 3 && y == 1 ? qRgb(0, 0, 0) : expected(rgba, width, x, y);
                QCOMPARE(image.pixel(x, y) & 0xffffff, want & 0xffffff);
            }
        }
        const size_t colorBytes = ((width * 3 + 3) / 4 * 4) * height;
        const uint8_t* mask = ico.data() + 6 + 16 + 40 + colorBytes;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = mask + (height - 1 - y) * 4;  // bottom up, 32-bit rows
            for (int x = 0; x < width; ++x) {
                const bool masked = row[x / 8] & (0x80 >> (x % 8));
                QCOMPARE(masked, x == 3 && y == 1);
            }
        }
    }
};

QTEST_GUILESS_MAIN(ArtworkEncodersTest)

#include "tst_artwork_encoders.moc"
