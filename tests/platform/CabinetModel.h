// A small model for the model layer's tests: cabinets that own their folders (cascade).
#pragma once

#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"

#include <QStringList>
#include <memory>
#include <string>

namespace testmodel
{

// Descriptors of test entities: an attribute, and one end of a relationship.
PropertyDescriptor attr(const char* name, PropertyType type, bool optional, std::function<QVariant()> def = {});
PropertyDescriptor rel(const char* name, PropertyType type, const char* target,
    const EntityDescriptor& (*targetEntity)(), const char* inverse, DeleteRule rule, bool declared);

class Folder;

// A cabinet owns its folders (cascade); its photo is stored outside the row.
class Cabinet : public PersistentModel
{
public:
    enum Property { Id, Name, Note, Photo, Folders };
    static const EntityDescriptor& descriptor();
    explicit Cabinet(const QString& name = {})
        : PersistentModel(descriptor())
    {
        setText(Name, name);
    }
    QUuid id() const { return uuidValue(Id); }
    QString name() const { return textValue(Name); }
    void setName(const QString& v) { setText(Name, v); }
    std::optional<QString> note() const { return optionalText(Note); }
    void setNote(const std::optional<QString>& v) { setOptionalText(Note, v); }
    std::optional<QByteArray> photo() const { return optionalData(Photo); }
    void setPhoto(const std::optional<QByteArray>& v) { setOptionalData(Photo, v); }
    QList<Folder*> folders() const { return toManyAs<Folder>(Folders); }

private:
    explicit Cabinet(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};

class Folder : public PersistentModel
{
public:
    enum Property { Id, Name, Cabinet_ };
    static const EntityDescriptor& descriptor();
    explicit Folder(const QString& name = {})
        : PersistentModel(descriptor())
    {
        setText(Name, name);
    }
    QString name() const { return textValue(Name); }
    Cabinet* cabinet() const { return toOneAs<Cabinet>(Cabinet_); }
    void setCabinet(Cabinet* c) { setToOne(Cabinet_, c); }

private:
    explicit Folder(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};

MigrationPlan cabinetPlan();
std::unique_ptr<ModelContainer> memoryContainer();
std::unique_ptr<ModelContainer> fileContainer(const QString& path);

template <class T> T* named(ModelContext& context, const QString& name)
{
    for (T* o : context.fetch<T>())
        if (o->name() == name)
            return o;
    return nullptr;
}

// The names of the context's cabinets in alphabetical order, as one text.
std::string cabinetNames(ModelContext& context);

} // namespace testmodel
