// A small model for the model layer's tests.
#include "CabinetModel.h"

namespace testmodel
{

// Describes two linked test entities, Cabinet and Folder, and makes containers that hold them in
// memory or in a file. The attr and rel helpers fill in property descriptors, each entity's
// descriptor() gathers them once, and cabinetPlan puts both into a single schema version. Every
// container made here starts from that plan, so the stored shape is the same for all tests.
PropertyDescriptor attr(const char* name, PropertyType type, bool optional, std::function<QVariant()> def)
{
    PropertyDescriptor p;
    p.name = QString::fromLatin1(name);
    p.type = type;
    p.optional = optional;
    p.defaultValue = std::move(def);
    return p;
}

PropertyDescriptor rel(const char* name, PropertyType type, const char* target,
    const EntityDescriptor& (*targetEntity)(), const char* inverse, DeleteRule rule, bool declared)
{
    PropertyDescriptor p;
    p.name = QString::fromLatin1(name);
    p.type = type;
    p.optional = true;
    p.target = QString::fromLatin1(target);
    // Kept as a function and not called here: the two entities refer to each other, and calling it
    // while the first descriptor is being built would re-enter its static initialisation.
    p.targetEntity = targetEntity;
    p.inverse = QString::fromLatin1(inverse);
    p.deleteRule = rule;
    p.declared = declared;
    return p;
}

namespace
{
// Passed as a function, not as a value, so that each call gives a new identifier.
QVariant newId()
{
    return QVariant::fromValue(QUuid::createUuid());
}

} // namespace

const EntityDescriptor& Cabinet::descriptor()
{
    static const EntityDescriptor d = [] {
        EntityDescriptor e;
        e.name = QStringLiteral("Cabinet");
        // The order must match Cabinet::Property, whose values are used as indexes:
        // properties[Photo] below has to be the fourth entry.
        e.properties = { attr("id", PropertyType::Uuid, false, newId), attr("name", PropertyType::Text, false),
            attr("note", PropertyType::Text, true), attr("photo", PropertyType::Data, true),
            rel("folders", PropertyType::ToMany, "Folder", &Folder::descriptor, "cabinet", DeleteRule::Cascade, true) };
        e.properties[Photo].externalStorage = true;
        // The constructor taking Materialize is private, so make_unique could not reach it; a
        // lambda inside this member function can.
        e.materialize = [] { return std::unique_ptr<PersistentModel>(new Cabinet(Materialize::FromStore)); };
        // Called last, once the property list and its storage flag are complete.
        e.finalize();
        return e;
    }();
    return d;
}

const EntityDescriptor& Folder::descriptor()
{
    static const EntityDescriptor d = [] {
        EntityDescriptor e;
        e.name = QStringLiteral("Folder");
        // Same order as Folder::Property. This end nullifies while the cabinet's end cascades:
        // deleting a folder leaves its cabinet in place.
        e.properties = { attr("id", PropertyType::Uuid, false, newId), attr("name", PropertyType::Text, false),
            rel("cabinet", PropertyType::ToOne, "Cabinet", &Cabinet::descriptor, "folders", DeleteRule::Nullify,
                false) };
        e.materialize = [] { return std::unique_ptr<PersistentModel>(new Folder(Materialize::FromStore)); };
        e.finalize();
        return e;
    }();
    return d;
}

MigrationPlan cabinetPlan()
{
    return MigrationPlan { { Schema { QVersionNumber(1, 0, 0), { &Cabinet::descriptor(), &Folder::descriptor() } } },
        {} };
}

std::unique_ptr<ModelContainer> memoryContainer()
{
    return std::make_unique<ModelContainer>(
        cabinetPlan(), ModelContainer::Configuration { QStringLiteral("Tests"), {}, true });
}

std::unique_ptr<ModelContainer> fileContainer(const QString& path)
{
    return std::make_unique<ModelContainer>(
        cabinetPlan(), ModelContainer::Configuration { QStringLiteral("Tests"), path, false });
}

std::string cabinetNames(ModelContext& context)
{
    QStringList out;
    for (Cabinet* c : context.fetch<Cabinet>())
        out << c->name();
    // Sorted so that the text does not depend on the order in which the fetch returns the
    // cabinets.
    out.sort();
    return out.join(QStringLiteral(", ")).toStdString();
}

} // namespace testmodel
