// The compiled-in resource tree: every image the window uses resolves at its size and has a
// "@2x" twin at twice it, strips cut into their frames, names are case-sensitive, and the files
// are encoded as the window needs.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtEndian>
#include <QtTest>

#include "main_widget_resources.h"

namespace {

const QString kRoot = QStringLiteral(":/Main_Widget/Resources/");

struct ImageFile {
    const char* name;
    int width;
    int height;
    int pngColorType;  // 6 RGBA, 2 RGB; 0 for the icon
};

// Every file of the tree with its size, as the window and its widgets expect them.
const ImageFile kFiles[] = {
    {"Anti-Flicker.png", 61, 10, 6},
    {"Auto.png", 24, 9, 6},
    {"Camera.png", 37, 9, 6},
    {"Focus.png", 27, 9, 6},
    {"PTZ01.png", 40, 47, 6},
    {"Zoom.png", 28, 9, 6},
    {"bg.png", 380, 225, 6},
    {"bg22.png", 380, 300, 6},
    {"btn_hover.png", 84, 34, 6},
    {"btn_pressed.png", 84, 34, 6},
    {"close.png", 6, 6, 6},
    {"down.png", 63, 10, 6},
    {"far.png", 36, 12, 6},
    {"image00.png", 40, 47, 6},
    {"image01.png", 40, 47, 6},
    {"image_logo.png", 380, 225, 6},
    {"left.png", 30, 21, 6},
    {"logo_bk.png", 380, 225, 6},
    {"min.png", 8, 1, 6},
    {"near.png", 36, 12, 6},
    {"parolux.ico", 80, 80, 0},
    {"preset00.png", 40, 47, 6},
    {"preset01.png", 40, 47, 6},
    {"ptz00.png", 40, 47, 6},
    {"readme.png", 8, 8, 6},
    {"right.png", 30, 21, 6},
    {"scrollarea.png", 360, 360, 6},
    {"slider_bg.png", 207, 7, 6},
    {"slider_butten.png", 12, 16, 6},
    {"slider_now.png", 50, 7, 6},
    {"tele.png", 45, 14, 6},
    {"up.png", 63, 10, 6},
    {"wide.png", 45, 14, 2},
};

// The files that some part of the window loads (the rest are carried but unused).
const char* const kUsed[] = {
    "up.png",         "down.png",       "left.png",        "right.png",     "tele.png",
    "wide.png",       "min.png",        "close.png",       "bg22.png",      "ptz00.png",
    "PTZ01.png",      "image00.png",    "image01.png",     "readme.png",    "parolux.ico",
    "logo_bk.png",    "image_logo.png", "bg.png",          "slider_bg.png", "slider_butten.png",
    "slider_now.png", "btn_hover.png",  "btn_pressed.png",
};

struct TreeFile {
    QString name;
    int width;
    int height;
    int pngColorType;
};

QString twinName(const QString& name) {
    return QString(name).insert(name.lastIndexOf('.'), QLatin1String("@2x"));
}

// The table, and beside each image the window uses its twin for screens of ratio 2: twice the
// size, encoded alike. The window icon is read at its one size on every screen.
const QVector<TreeFile>& treeFiles() {
    static const QVector<TreeFile> files = [] {
        QVector<TreeFile> all;
        for (const ImageFile& file : kFiles) {
            all.push_back({file.name, file.width, file.height, file.pngColorType});
        }
        for (const char* used : kUsed) {
            for (const ImageFile& file : kFiles) {
                if (qstrcmp(file.name, used) == 0 && file.pngColorType != 0) {
                    all.push_back(
                        {twinName(file.name), 2 * file.width, 2 * file.height, file.pngColorType});
                }
            }
        }
        return all;
    }();
    return files;
}

const TreeFile& fileNamed(const QString& name) {
    for (const TreeFile& file : treeFiles()) {
        if (name == file.name) {
            return file;
        }
    }
    qFatal("no such file in the table: %s", qPrintable(name));
    return treeFiles().front();
}

QByteArray resourceBytes(const QString& name) {
    QFile file(kRoot + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when some pixel differs enough to see, not just by rounding.
bool visiblyDifferent(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = qPremultiply(a.pixel(x, y)), q = qPremultiply(b.pixel(x, y));
            if (qAbs(qRed(p) - qRed(q)) >= 40 || qAbs(qGreen(p) - qGreen(q)) >= 40 ||
                qAbs(qBlue(p) - qBlue(q)) >= 40 || qAbs(qAlpha(p) - qAlpha(q)) >= 40) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void treeHoldsExactlyTheFiles() {
        QCOMPARE(QDir(":/Main_Widget").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"Resources"});
        QStringList expected;
        for (const TreeFile& file : treeFiles()) {
            expected << file.name;
        }
        QStringList actual = QDir(kRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        actual.sort(Qt::CaseSensitive);
        expected.sort(Qt::CaseSensitive);
        QCOMPARE(actual, expected);
    }

    void filesAreStoredAsCommitted_data() {
        QTest::addColumn<QString>("name");
        for (const TreeFile& file : treeFiles()) {
            QTest::newRow(qPrintable(file.name)) << file.name;
        }
    }

    void filesAreStoredAsCommitted() {
        QFETCH(QString, name);
        const QResource resource(kRoot + name);
        QVERIFY(resource.isValid());
#if QT_VERSION >= QT_VERSION_CHECK(5, 13, 0)
        QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
#else
        QVERIFY(!resource.isCompressed());
#endif
        // Format 1 records no modification time; later formats do.
        QVERIFY(!resource.lastModified().isValid());
        QFile source(QStringLiteral(RESOURCE_SOURCE_DIR "/") + name);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(resourceBytes(name), source.readAll());
    }

    void usedPathsResolveAtTheirSize_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : kUsed) {
            QTest::newRow(name) << QString(name);
        }
    }

    void usedPathsResolveAtTheirSize() {
        QFETCH(QString, name);
        const TreeFile& file = fileNamed(name);
        QVERIFY(QFile::exists(kRoot + name));
        const QPixmap pixmap(kRoot + name);
        QVERIFY(!pixmap.isNull());
        QCOMPARE(pixmap.size(), QSize(file.width, file.height));
    }

    void stripsCutIntoDistinctFrames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QSize>("frameSize");
        QTest::newRow("up") << "up.png" << 3 << QSize(21, 10);
        QTest::newRow("down") << "down.png" << 3 << QSize(21, 10);
        QTest::newRow("left") << "left.png" << 3 << QSize(10, 21);
        QTest::newRow("right") << "right.png" << 3 << QSize(10, 21);
        QTest::newRow("tele") << "tele.png" << 3 << QSize(15, 14);
        QTest::newRow("wide") << "wide.png" << 3 << QSize(15, 14);
        QTest::newRow("min") << "min.png" << 1 << QSize(8, 1);
        QTest::newRow("close") << "close.png" << 1 << QSize(6, 6);
        QTest::newRow("up@2x") << "up@2x.png" << 3 << QSize(42, 20);
        QTest::newRow("down@2x") << "down@2x.png" << 3 << QSize(42, 20);
        QTest::newRow("left@2x") << "left@2x.png" << 3 << QSize(20, 42);
        QTest::newRow("right@2x") << "right@2x.png" << 3 << QSize(20, 42);
        QTest::newRow("tele@2x") << "tele@2x.png" << 3 << QSize(30, 28);
        QTest::newRow("wide@2x") << "wide@2x.png" << 3 << QSize(30, 28);
        QTest::newRow("min@2x") << "min@2x.png" << 1 << QSize(16, 2);
        QTest::newRow("close@2x") << "close@2x.png" << 1 << QSize(12, 12);
    }

    void stripsCutIntoDistinctFrames() {
        QFETCH(QString, name);
        QFETCH(int, frames);
        QFETCH(QSize, frameSize);
        const QImage strip = QImage(kRoot + name).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(strip.width() % frames, 0);
        QCOMPARE(QSize(strip.width() / frames, strip.height()), frameSize);
        QList<QImage> cut;
        for (int i = 0; i < frames; ++i) {
            const QImage frame =
                strip.copy(i * frameSize.width(), 0, frameSize.width(), frameSize.height());
            // Every frame shows something.
            bool visible = false;
            for (int y = 0; y < frame.height() && !visible; ++y) {
                for (int x = 0; x < frame.width() && !visible; ++x) {
                    visible = qAlpha(frame.pixel(x, y)) >= 128;
                }
            }
            QVERIFY2(visible, qPrintable(QString("frame %1 is blank").arg(i)));
            // Normal, hover and pressed must look different from each other.
            for (const QImage& earlier : cut) {
                QVERIFY2(visiblyDifferent(frame, earlier),
                         qPrintable(QString("frame %1 repeats").arg(i)));
            }
            cut << frame;
        }
    }

    void caseVariantsDoNotResolve_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("ptz01") << kRoot + "ptz01.png";
        QTest::newRow("PTZ00") << kRoot + "PTZ00.png";
        QTest::newRow("anti-flicker") << kRoot + "anti-flicker.png";
        QTest::newRow("BG22") << kRoot + "BG22.png";
        QTest::newRow("extension") << kRoot + "wide.PNG";
        QTest::newRow("icon") << kRoot + "Parolux.ico";
        QTest::newRow("folder") << ":/Main_Widget/resources/bg22.png";
        QTest::newRow("prefix") << ":/main_widget/Resources/bg22.png";
    }

    void caseVariantsDoNotResolve() {
        QFETCH(QString, path);
        QVERIFY(!QFile::exists(path));
        QVERIFY(QPixmap(path).isNull());
    }

    void pngHeaders_data() {
        QTest::addColumn<QString>("name");
        for (const TreeFile& file : treeFiles()) {
            if (file.pngColorType != 0) {
                QTest::newRow(qPrintable(file.name)) << file.name;
            }
        }
    }

    void pngHeaders() {
        QFETCH(QString, name);
        const TreeFile& file = fileNamed(name);
        const QByteArray png = resourceBytes(name);
        QVERIFY(png.size() > 33);
        QCOMPARE(png.left(8), QByteArray("\x89PNG\r\n\x1a\n"));
        const auto* ihdr = reinterpret_cast<const uchar*>(png.constData()) + 8;
        QCOMPARE(qFromBigEndian<quint32>(ihdr), 13u);
        QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
        QCOMPARE(qFromBigEndian<quint32>(ihdr + 8), quint32(file.width));
        QCOMPARE(qFromBigEndian<quint32>(ihdr + 12), quint32(file.height));
        QCOMPARE(int(ihdr[16]), 8);                  // bit depth
        QCOMPARE(int(ihdr[17]), file.pngColorType);  // RGBA, or RGB for wide.png
        QCOMPARE(int(ihdr[18]), 0);                  // deflate
        QCOMPARE(int(ihdr[19]), 0);                  // adaptive filtering
        QCOMPARE(int(ihdr[20]), 0);                  // not interlaced
    }

    void windowIconIsOne80PixelBitmapWithMask() {
        const QByteArray ico = resourceBytes("parolux.ico");
        const auto* p = reinterpret_cast<const uchar*>(ico.constData());
        // 80 × 80 × 3 bytes of colour, then one bit of mask per pixel in rows of 12 bytes.
        const int bitmapSize = 40 + 80 * 80 * 3 + 80 * 12;
        QCOMPARE(ico.size(), 6 + 16 + bitmapSize);
        QCOMPARE(qFromLittleEndian<quint16>(p + 0), quint16(0));
        QCOMPARE(qFromLittleEndian<quint16>(p + 2), quint16(1));  // icon, not cursor
        QCOMPARE(qFromLittleEndian<quint16>(p + 4), quint16(1));  // one image
        const uchar* entry = p + 6;
        QCOMPARE(int(entry[0]), 80);
        QCOMPARE(int(entry[1]), 80);
        QCOMPARE(int(entry[2]), 0);                                    // no palette
        QCOMPARE(qFromLittleEndian<quint16>(entry + 4), quint16(1));   // planes
        QCOMPARE(qFromLittleEndian<quint16>(entry + 6), quint16(24));  // bits per pixel
        QCOMPARE(qFromLittleEndian<quint32>(entry + 8), quint32(bitmapSize));
        QCOMPARE(qFromLittleEndian<quint32>(entry + 12), quint32(22));
        const uchar* header = p + 22;
        QCOMPARE(qFromLittleEndian<quint32>(header + 0), quint32(40));
        QCOMPARE(qFromLittleEndian<qint32>(header + 4), 80);
        QCOMPARE(qFromLittleEndian<qint32>(header + 8), 160);  // colour bitmap plus mask
        QCOMPARE(qFromLittleEndian<quint16>(header + 12), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(header + 14), quint16(24));
        QCOMPARE(qFromLittleEndian<quint32>(header + 16), quint32(0));  // BI_RGB

        // Qt shows a 24-bit icon without its mask while Windows applies it: a mask that hid
        // anything would show black in Qt's title bar.
        const QByteArray mask = ico.mid(6 + 16 + 40 + 80 * 80 * 3);
        QCOMPARE(mask, QByteArray(mask.size(), '\0'));
        QCOMPARE(QImage(kRoot + "parolux.ico").size(), QSize(80, 80));
        QVERIFY(QIcon(kRoot + "parolux.ico").availableSizes().contains(QSize(80, 80)));
    }

    void backgroundsAreOpaque_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"bg22.png", "logo_bk.png", "image_logo.png", "bg.png"}) {
            QTest::newRow(name) << QString(name);
            QTest::newRow(qPrintable(twinName(name))) << twinName(name);
        }
    }

    // The window is translucent: a see-through pixel in a background would show the desktop.
    void backgroundsAreOpaque() {
        QFETCH(QString, name);
        const QImage image = QImage(kRoot + name).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 255) {
                    QFAIL(qPrintable(QString("pixel %1, %2 is not opaque").arg(x).arg(y)));
                }
            }
        }
    }

    void listBackgroundRepeatsWithoutSeam_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bg") << "bg.png";
        QTest::newRow("bg@2x") << "bg@2x.png";
    }

    // The scrolled list is 360 pixels high and repeats "bg.png" (225) below itself.
    void listBackgroundRepeatsWithoutSeam() {
        QFETCH(QString, name);
        const QImage image(kRoot + name);
        QCOMPARE(image.copy(0, 0, image.width(), 1),
                 image.copy(0, image.height() - 1, image.width(), 1));
    }

    void wideFramesBlendIntoTheMovePage_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << ".png" << 1;
        QTest::newRow("2x") << "@2x.png" << 2;
    }

    // "wide.png" has no alpha channel: around its glyph it must be the move page itself, where
    // btn_wide (30 × 30 at 280, 144) centres its frame, or a box would show round the glyph.
    void wideFramesBlendIntoTheMovePage() {
        QFETCH(QString, suffix);
        QFETCH(int, scale);
        const QImage wide = QImage(kRoot + "wide" + suffix).convertToFormat(QImage::Format_RGB32);
        const QImage tele = QImage(kRoot + "tele" + suffix).convertToFormat(QImage::Format_ARGB32);
        const QImage page =
            QImage(kRoot + "logo_bk" + suffix).convertToFormat(QImage::Format_RGB32);
        const QPoint origin = QPoint(280 + (30 - 15) / 2, 144 + (30 - 14) / 2) * scale;
        const int frameWidth = 15 * scale;
        int compared = 0;
        for (int y = 0; y < wide.height(); ++y) {
            for (int x = 0; x < wide.width(); ++x) {
                // Where the tele glyph (a superset of the wide one) leaves the frame empty.
                if (qAlpha(tele.pixel(x, y)) != 0) {
                    continue;
                }
                const QPoint onPage = origin + QPoint(x % frameWidth, y);
                QCOMPARE(wide.pixel(x, y), page.pixel(onPage));
                ++compared;
            }
        }
        QVERIFY(compared > wide.width() * wide.height() / 3);
    }
};

int main(int argc, char** argv) {
    // The program's own entry is checked by entry_registers_images_first.
    register_main_widget_resources();
    QGuiApplication app(argc, argv);
    ResourcesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resources.moc"
