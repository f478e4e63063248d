// Reading a store a slice of its records at a time.
#include "persistence/SlicedRead.h"

#include "CabinetModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

using testmodel::Cabinet;
using testmodel::Folder;
using testmodel::named;

namespace
{

// Each cabinet of the context's slice with its folders, then how many folders the slice holds.
std::string sliceText(ModelContext& context)
{
    QString out;
    for (const Cabinet* cabinet : context.fetch<Cabinet>()) {
        out += cabinet->name() + QLatin1Char('[');
        for (const Folder* folder : cabinet->folders())
            out += folder->name() + QLatin1Char(' ');
        out += QStringLiteral("] ");
    }
    out += QString::number(context.fetchCount<Folder>());
    return out.toStdString();
}

} // namespace

// Every cabinet comes once, in the order of its rows, with exactly its folders; a folder of no
// cabinet comes in no slice; a save made meanwhile is not seen, and the context reads the store
// as it is once the read is over.
TEST(SlicedReadTest, SlicesHoldEachRecordOnceWithItsRowsAsTheStoreWasWhenTheReadBegan)
{
    QTemporaryDir dir;
    auto container = testmodel::fileContainer(dir.filePath(QStringLiteral("slices.store")));
    ModelContext& main = *container->mainContext();
    for (int i = 0; i < 7; ++i) {
        Cabinet* cabinet = main.insert(std::make_unique<Cabinet>(QStringLiteral("C%1").arg(i)));
        for (int f = 0; f < i % 3; ++f)
            main.insert(std::make_unique<Folder>(QStringLiteral("F%1%2").arg(i).arg(f)))->setCabinet(cabinet);
    }
    main.insert(std::make_unique<Folder>(QStringLiteral("loose")));
    main.save();

    auto reading = container->newContext();
    std::vector<std::string> slices;
    {
        SlicedRead read(*reading, Cabinet::descriptor(), 3);
        EXPECT_EQ(read.count(), 7);
        while (read.next()) {
            slices.push_back(sliceText(*reading));
            if (slices.size() == 1) {
                main.insert(std::make_unique<Cabinet>(QStringLiteral("late")));
                named<Cabinet>(main, QStringLiteral("C6"))->setName(QStringLiteral("renamed"));
                named<Folder>(main, QStringLiteral("F50"))->setCabinet(nullptr);
                main.save();
            }
        }
        slices.push_back(sliceText(*reading));
    }
    EXPECT_EQ(slices,
        (std::vector<std::string> { "C0[] C1[F10 ] C2[F20 F21 ] 3", "C3[] C4[F40 ] C5[F50 F51 ] 3", "C6[] 0", "0" }));
    EXPECT_EQ(testmodel::cabinetNames(*reading), testmodel::cabinetNames(main));
    EXPECT_EQ(reading->fetch<Cabinet>().size(), 8);
}
