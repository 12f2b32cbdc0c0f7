// The Windows executable resources as the MinGW-w64 resource compiler builds them: the group
// icon IDI_ICON1 with its one 80 × 80 24-bit image, and manifest 1 asking for asInvoker without
// user-interface access, all in English (United States).
#include <QFile>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

namespace {

constexpr quint16 kEnglishUnitedStates = 0x0409;
constexpr quint16 kIcon = 3, kGroupIcon = 14, kManifest = 24;

// One entry of a compiled .res file. A type or name is a number or a string.
struct Resource {
    QVariant type;
    QVariant name;
    quint16 language = 0;
    QByteArray data;
};

// Reads a type or name field: 0xFFFF then a number, or a zero-terminated UTF-16 string.
QVariant readId(const QByteArray& res, int& at) {
    const auto* p = reinterpret_cast<const uchar*>(res.constData());
    if (qFromLittleEndian<quint16>(p + at) == 0xffff) {
        const quint16 id = qFromLittleEndian<quint16>(p + at + 2);
        at += 4;
        return QVariant(int(id));
    }
    QString text;
    for (quint16 c; (c = qFromLittleEndian<quint16>(p + at)) != 0; at += 2) {
        text += QChar(c);
    }
    at += 2;
    return QVariant(text);
}

QList<Resource> parseRes(const QByteArray& res) {
    QList<Resource> out;
    const auto* p = reinterpret_cast<const uchar*>(res.constData());
    int at = 0;
    while (at + 8 <= res.size()) {
        const quint32 dataSize = qFromLittleEndian<quint32>(p + at);
        const quint32 headerSize = qFromLittleEndian<quint32>(p + at + 4);
        int field = at + 8;
        Resource r;
        r.type = readId(res, field);
        r.name = readId(res, field);
        field = (field + 3) & ~3;
        r.language = qFromLittleEndian<quint16>(p + field + 6);
        r.data = res.mid(at + int(headerSize), int(dataSize));
        if (dataSize > 0) {  // the file opens with an empty entry
            out << r;
        }
        at = (at + int(headerSize) + int(dataSize) + 3) & ~3;
    }
    return out;
}

const Resource* find(const QList<Resource>& all, int type, const QVariant& name) {
    for (const Resource& r : all) {
        if (r.type == QVariant(type) && r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace

class WindowsResourcesTest : public QObject {
    Q_OBJECT

private:
    QList<Resource> resources_;

private slots:
    void initTestCase() {
        QFile file(QStringLiteral(COMPILED_RES));
        QVERIFY2(file.open(QIODevice::ReadOnly), "the resource compiler left no output");
        resources_ = parseRes(file.readAll());
        QCOMPARE(resources_.size(), 3);
        for (const Resource& r : resources_) {
            QCOMPARE(r.language, kEnglishUnitedStates);
        }
    }

    void groupIconNamesOneImage() {
        const Resource* group = find(resources_, kGroupIcon, QString("IDI_ICON1"));
        QVERIFY(group);
        QCOMPARE(group->data.size(), 6 + 14);
        const auto* p = reinterpret_cast<const uchar*>(group->data.constData());
        QCOMPARE(qFromLittleEndian<quint16>(p + 2), quint16(1));  // icons
        QCOMPARE(qFromLittleEndian<quint16>(p + 4), quint16(1));  // one of them
        const uchar* entry = p + 6;
        QCOMPARE(int(entry[0]), 80);
        QCOMPARE(int(entry[1]), 80);
        QCOMPARE(qFromLittleEndian<quint16>(entry + 4), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(entry + 6), quint16(24));
        QCOMPARE(qFromLittleEndian<quint16>(entry + 12), quint16(1));  // image id

        // The image is the window icon's bitmap, byte for byte.
        const Resource* image = find(resources_, kIcon, 1);
        QVERIFY(image);
        QFile ico(QStringLiteral(RESOURCE_SOURCE_DIR "/parolux.ico"));
        QVERIFY(ico.open(QIODevice::ReadOnly));
        QCOMPARE(image->data, ico.readAll().mid(22));
        QCOMPARE(qFromLittleEndian<quint32>(
                     reinterpret_cast<const uchar*>(group->data.constData()) + 6 + 8),
                 quint32(image->data.size()));
    }

    void manifestAsksForInvokerLevelWithoutUiAccess() {
        const Resource* manifest = find(resources_, kManifest, 1);
        QVERIFY(manifest);
        QXmlStreamReader xml(manifest->data);
        int levels = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("requestedExecutionLevel")) {
                QCOMPARE(xml.attributes().value("level").toString(), QString("asInvoker"));
                QCOMPARE(xml.attributes().value("uiAccess").toString(), QString("false"));
                ++levels;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(levels, 1);
    }
};

QTEST_GUILESS_MAIN(WindowsResourcesTest)

#include "tst_windows_resources.moc"
