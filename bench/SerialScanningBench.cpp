// Time to read serial numbers from a photograph-sized image (4000 x 3000) carrying a label and a barcode.
#include "records/SerialNumberScanning.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{

// A white label with two printed lines and a barcode on a shaded background, with sensor
// noise over everything, saved as a JPEG as a camera would.
QByteArray photographOfLabel()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 4000, 3000);
    shade.setColorAt(0, QColor(200, 200, 195));
    shade.setColorAt(1, QColor(150, 150, 145));
    painter.fillRect(image.rect(), shade);

    const QRect label(1000, 900, 2000, 1100);
    painter.fillRect(label, Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(90);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(label.left() + 100, label.top() + 180, QStringLiteral("Modèle X200"));
    painter.drawText(label.left() + 100, label.top() + 340, QStringLiteral("S/N: AB-1234"));

    const ZXing::BitMatrix bars = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128)
                                      .setMargin(10)
                                      .encode(std::string("VL-2024-0042"), 0, 1);
    for (int x = 0; x < bars.width(); ++x)
        if (bars.get(x, 0))
            painter.fillRect(label.left() + 100 + 6 * x, label.top() + 500, 6, 400, Qt::black);
    painter.end();

    QRandomGenerator noise(42); // the same photograph at every run
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(noise.bounded(17)) - 8;
            const int level = std::clamp(qGray(line[x]) + grain, 0, 255);
            line[x] = qRgb(level, level, level);
        }
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

void BM_ReadTwelveMegapixelLabel(benchmark::State& state)
{
    const QByteArray photograph = photographOfLabel();
    qsizetype found = 0;
    for (auto _ : state) {
        const QStringList candidates = SerialNumberScanning::read(photograph);
        found = candidates.size();
        benchmark::DoNotOptimize(candidates);
    }
    state.counters["candidates"] = double(found);
    state.counters["megabytes"] = double(photograph.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ReadTwelveMegapixelLabel)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Text drawing needs the GUI application's fonts; no window is opened.
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
