// The item dossier of an item with three warranties and a 12-megapixel receipt photograph.
#include "design/ItemDossierPDF.h"
#include "model/DeviceWarranty.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "store/VestaloomDataStore.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace
{
QByteArray photograph()
{
    // 4000 × 3000 pixels with detail, so the JPEG is the size of a real receipt photograph.
    QImage image(4000, 3000, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the background has to be filled before drawing.
    image.fill(QColor(236, 232, 224));
    QPainter painter(&image);
    painter.setPen(QColor(40, 40, 40));
    QFont font;
    font.setPixelSize(48);
    painter.setFont(font);
    // Baselines run from 80 to 2950 in steps of 70, which makes 42 lines. The price varies with y:
    // at 150, 150 % 97 gives 53,99 €.
    for (int y = 80; y < 3000; y += 70)
        painter.drawText(200, y, QStringLiteral("Article %1 ........................ %2,99 €").arg(y).arg(y % 97));
    // Painting has to end before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The item, its photograph and its warranties are made once in memory before the loop, so only the
// making of the PDF is timed.
void BM_DossierWithPhotoReceipt(benchmark::State& state)
{
    auto container = VestaloomDataStore::makeInMemoryContainer();
    ModelContext* context = container->mainContext();
    const QDateTime bought(QDate(2024, 3, 2), QTime(12, 0), QTimeZone("Europe/Paris"));
    auto* item = context->create<WarrantyItem>(QUuid::createUuid(), QStringLiteral("Lave-linge hublot 9 kg"),
        ItemCategory::appliance, QStringLiteral("Bosch"), nullptr, QStringLiteral("WAN28"), QStringLiteral("SN-123456"),
        bought, 24, 649.0, QStringLiteral("EUR"), QStringLiteral("Boulanger"), QStringLiteral("Livré et installé."),
        photograph(), QStringLiteral("jpg"), std::nullopt, QList<qint64> { 30 }, false);
    for (int i = 0; i < 3; ++i) {
        // The warranties end two, three and four years after the purchase, on 2 March of 2026,
        // 2027 and 2028.
        auto* warranty = context->create<DeviceWarranty>(QUuid::createUuid(), WarrantyKind::manufacturer,
            QStringLiteral("Fournisseur %1").arg(i), bought, bought.addYears(2 + i), std::nullopt, std::nullopt,
            std::nullopt);
        warranty->setItem(item);
    }
    // A fixed date, 2 March 2025, keeps the input independent of the day of the run, with all
    // three warranties still before their end dates.
    const QDateTime now = bought.addYears(1);
    for (auto _ : state) {
        auto bytes = ItemDossierPDF::data(*item, now);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_DossierWithPhotoReceipt)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform plugin while it is
    // constructed; with offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
