// Tests of the image preview: bounded size with the aspect ratio kept, orientation, and hostile input.
#include "store/ImageDownscaling.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

QByteArray encoded(const QImage& image, const char* format,
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(transformation);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return buffer.data();
}

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray body = QByteArray(type, 4) + data;
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += body;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian(crc32(body), crc.data());
    return chunk + crc;
}

// Writes deflate data LSB first, Huffman codes most significant bit first.
class BitWriter
{
public:
    void put(quint32 value, int count)
    {
        m_pending |= quint64(value) << m_count;
        m_count += count;
        for (; m_count >= 8; m_count -= 8, m_pending >>= 8)
            m_bytes.append(char(m_pending & 0xFF));
    }
    void code(quint32 code, int length)
    {
        quint32 reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        put(reversed, length);
    }
    QByteArray finish()
    {
        if (m_count > 0)
            m_bytes.append(char(m_pending & 0xFF));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint64 m_pending = 0;
    int m_count = 0;
};

// A zlib stream of count zero bytes: one literal zero, then copies of 258 bytes at distance 1, about
// 160 to 1 — the shape of a decompression bomb.
QByteArray zlibOfZeros(qint64 count)
{
    BitWriter bits;
    bits.put(0x78, 8);
    bits.put(0x01, 8);
    bits.put(1, 1); // last block
    bits.put(1, 2); // fixed Huffman codes
    bits.code(0x30, 8); // literal 0
    // Length 258 (code 0xC5, 8 bits) then distance 1 (code 0, 5 bits), reversed once for speed.
    BitWriter probe;
    probe.code(0xC5, 8);
    const quint32 copy = quint8(probe.finish().at(0));
    qint64 left = count - 1;
    for (; left >= 258; left -= 258)
        bits.put(copy, 13);
    for (; left > 0; --left)
        bits.code(0x30, 8);
    bits.code(0, 7); // end of block
    QByteArray stream = bits.finish();
    QByteArray adler(4, Qt::Uninitialized);
    qToBigEndian((quint32(count % 65521) << 16) | 1u, adler.data());
    return stream + adler;
}

// A PNG of width x height transparent pixels; with complete false only its first rows.
QByteArray transparentPng(quint32 width, quint32 height, bool complete = true)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    const qint64 rows = qint64(height) * (1 + 4 * qint64(width));
    const QByteArray data = zlibOfZeros(complete ? rows : std::min<qint64>(rows, 4096));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data)
        + pngChunk("IEND", {});
}

} // namespace

TEST(ImageDownscaling, PreviewFitsTheLargestSideAndKeepsTheAspectRatio)
{
    QImage photograph(4000, 3000, QImage::Format_RGB32);
    photograph.fill(Qt::darkCyan);
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize expected;
    };
    const std::vector<Case> cases = {
        { "landscape photograph", encoded(photograph, "jpeg"), { 2048, 1536 } },
        { "landscape image", transparentPng(4000, 3000), { 2048, 1536 } },
        { "portrait image", transparentPng(3000, 4000), { 1536, 2048 } },
        { "small image is not enlarged", transparentPng(100, 100), { 100, 100 } },
        { "exactly the maximum stays", transparentPng(2048, 1000), { 2048, 1000 } },
        { "thin strip keeps a pixel", transparentPng(5000, 1), { 2048, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QImage> preview = ImageDownscaling::preview(c.bytes, ImageDownscaling::previewMaximumSide);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->size(), c.expected);
    }
}

TEST(ImageDownscaling, PreviewIsTurnedUprightByTheOrientationTag)
{
    // Given a 400 x 300 image, red on its left half and blue on its right, stored with a tag saying
    // it must be turned a quarter clockwise
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixelColor(x, y, Qt::red);
    const QByteArray jpeg = encoded(image, "jpeg", QImageIOHandler::TransformationRotate90);

    // When previewed with a largest side of 200
    const std::optional<QImage> preview = ImageDownscaling::preview(jpeg, 200);

    // Then it stands upright at 150 x 200, the former left half on top
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->size(), QSize(150, 200));
    EXPECT_GT(preview->pixelColor(75, 20).red(), 200);
    EXPECT_GT(preview->pixelColor(75, 180).blue(), 200);
}

TEST(ImageDownscaling, BytesThatAreNoImageGiveNothing)
{
    for (const QByteArray& bytes : { QByteArray(), QByteArray("not an image at all"), QByteArray(5000, '\x7f'),
             transparentPng(50, 50).left(30) }) {
        SCOPED_TRACE(bytes.left(20).toHex().toStdString());
        EXPECT_FALSE(ImageDownscaling::preview(bytes, ImageDownscaling::previewMaximumSide));
    }
}

TEST(ImageDownscaling, AHeaderClaimingEnormousDimensionsIsRefused)
{
    // Built as the ordinary images above, which decode, so a refusal comes from the claim alone.
    // 272 million pixels in 7 MB: Qt alone would inflate over 1 GB, row by row, to make a preview.
    EXPECT_FALSE(ImageDownscaling::preview(transparentPng(16500, 16500), ImageDownscaling::previewMaximumSide));
    // Ten billion pixels announced, a few rows given.
    EXPECT_FALSE(
        ImageDownscaling::preview(transparentPng(100000, 100000, false), ImageDownscaling::previewMaximumSide));
}

TEST(ImageDownscaling, AMaximumSideBelowOnePixelGivesNothing)
{
    EXPECT_FALSE(ImageDownscaling::preview(transparentPng(10, 10), 0));
    EXPECT_FALSE(ImageDownscaling::preview(transparentPng(10, 10), -5));
}
