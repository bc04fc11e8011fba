// SPDX-License-Identifier: MIT
// The resource script that a Windows build adds to the program, compiled with mingw-w64's
// windres and read back: the version record and the icon must be in the compiled resources.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>

namespace {

constexpr quint16 kIconType = 3;
constexpr quint16 kGroupIconType = 14;
constexpr quint16 kVersionType = 16;
constexpr quint32 kFixedFileInfoSignature = 0xFEEF04BD;

struct Resource
{
    quint16 type = 0;
    QByteArray data;
};

quint32 dword(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 word(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A .res file: entries of a header (sizes, type, name, flags) and data, each DWORD-aligned.
QList<Resource> parseRes(const QByteArray &res)
{
    QList<Resource> resources;
    qsizetype at = 0;
    while (at + 8 <= res.size()) {
        const quint32 dataSize = dword(res, at);
        const quint32 headerSize = dword(res, at + 4);
        if (headerSize < 16 || at + headerSize + dataSize > static_cast<quint32>(res.size()))
            break;
        Resource resource;
        if (word(res, at + 8) == 0xFFFF)
            resource.type = word(res, at + 10);
        resource.data = res.mid(at + headerSize, dataSize);
        resources.append(resource);
        at += headerSize + dataSize;
        at = (at + 3) & ~qsizetype(3);
    }
    return resources;
}

QByteArray resourceOf(const QList<Resource> &resources, quint16 type)
{
    const auto found = std::find_if(resources.cbegin(), resources.cend(),
        [type](const Resource &resource) { return resource.type == type; });
    return found == resources.cend() ? QByteArray() : found->data;
}

} // namespace

class TestWindowsResource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixedVersionNumbers();
    void versionStrings();
    void icon();

private:
    QList<Resource> resources;
};

void TestWindowsResource::initTestCase()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString res = dir.filePath(QStringLiteral("chess-binary-sum.res"));
    QProcess windres;
    // The host's preprocessor will do: the script includes no Windows headers.
    windres.start(QStringLiteral(CHESS_WINDRES),
        {QStringLiteral("--preprocessor=cpp"), QStringLiteral("-i"),
            QStringLiteral(CHESS_WINDOWS_RESOURCE), QStringLiteral("-O"), QStringLiteral("res"),
            QStringLiteral("-o"), res});
    QVERIFY(windres.waitForFinished(30'000));
    QVERIFY2(windres.exitCode() == 0, windres.readAllStandardError().constData());

    QFile file(res);
    QVERIFY(file.open(QIODevice::ReadOnly));
    resources = parseRes(file.readAll());
    QVERIFY(!resources.isEmpty());
}

void TestWindowsResource::fixedVersionNumbers()
{
    const QByteArray version = resourceOf(resources, kVersionType);
    const qsizetype fixed = version.indexOf(QByteArray::fromHex("bd04effe"));
    QVERIFY(fixed > 0);
    QCOMPARE(dword(version, fixed), kFixedFileInfoSignature);
    // The project's version, major and minor in the high double word, build and revision in the
    // low one; the file's version first, then the product's.
    const quint32 high = (quint32 {CHESS_VERSION_MAJOR} << 16) | CHESS_VERSION_MINOR;
    const quint32 low = (quint32 {CHESS_VERSION_PATCH} << 16) | CHESS_VERSION_TWEAK;
    QCOMPARE(dword(version, fixed + 8), high);
    QCOMPARE(dword(version, fixed + 12), low);
    QCOMPARE(dword(version, fixed + 16), high);
    QCOMPARE(dword(version, fixed + 20), low);
}

void TestWindowsResource::versionStrings()
{
    const QByteArray version = resourceOf(resources, kVersionType);
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(version.constData()), version.size() / 2);
    for (const char *key : {"FileVersion", "ProductVersion"}) {
        // Key, its terminating NUL and alignment padding, then the value with its NUL.
        const QRegularExpression entry(
            QLatin1StringView(key) + QStringLiteral("\\x{0}+([^\\x{0}]*)\\x{0}"));
        QCOMPARE(entry.match(text).captured(1), QStringLiteral(CHESS_VERSION_STRING));
    }
}

void TestWindowsResource::icon()
{
    // The group names six images, the designed one first: 32 x 32, 256 colours (stored as 0),
    // 8 bits a pixel; then the theme's sizes from 16 to 256.
    const QByteArray group = resourceOf(resources, kGroupIconType);
    QCOMPARE(word(group, 4), quint16(6));
    QCOMPARE(group.size(), 6 + 6 * 14);
    QCOMPARE(quint8(group.at(6)), quint8(32));
    QCOMPARE(quint8(group.at(7)), quint8(32));
    QCOMPARE(quint8(group.at(8)), quint8(0));
    QCOMPARE(word(group, 6 + 6), quint16(8));

    const QByteArray image = resourceOf(resources, kIconType);
    QVERIFY(image.size() > 40);
    QCOMPARE(dword(image, 0), 40U); // BITMAPINFOHEADER
    QCOMPARE(dword(image, 4), 32U);
    QCOMPARE(dword(image, 8), 64U); // colour rows and mask rows
    QCOMPARE(word(image, 14), quint16(8));
}

QTEST_GUILESS_MAIN(TestWindowsResource)
#include "tst_windowsresource.moc"
