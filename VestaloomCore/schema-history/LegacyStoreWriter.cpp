// Writes store files as earlier releases did.
#include "schema-history/LegacyStoreWriter.h"

#include "schema-history/VestaloomMigrationPlan.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

// Opens a store file under the schema of one chosen version from the migration plan, creating the
// parent folder first, and hands the container to the caller. An unlisted version throws before
// the disk is touched.
std::unique_ptr<ModelContainer> LegacyStoreWriter::open(const QVersionNumber& version, const QString& filePath)
{
    for (Schema& schema : VestaloomMigrationPlan::schemas()) {
        if (schema.version != version)
            continue;
        QDir().mkpath(QFileInfo(filePath).path());
        ModelContainer::Configuration configuration;
        configuration.name = QStringLiteral("VestaloomLegacy");
        configuration.filePath = filePath;
        // The plan holds this single schema, and moving it out is harmless to the loop, which ends
        // here.
        return std::make_unique<ModelContainer>(MigrationPlan { { std::move(schema) }, {} }, configuration);
    }
    throw std::invalid_argument("no schema version " + version.toString().toStdString());
}
