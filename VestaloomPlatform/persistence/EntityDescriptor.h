// Descriptors of persistent entities: properties in declaration order, defaults, relationships.
#pragma once

#include <QString>
#include <QVariant>
#include <QVersionNumber>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class PersistentModel;

enum class PropertyType {
    Uuid, // QUuid, stored as upper-case text
    Text, // QString
    Integer, // qint64
    Double, // double
    Boolean, // bool
    Instant, // QDateTime in UTC, stored as milliseconds since the epoch
    Data, // QByteArray
    IntegerList, // QList<qint64>, stored as JSON text
    UuidList, // QList<QUuid>, stored as JSON text
    ToOne, // relationship to one object
    ToMany, // relationship to many objects
};

enum class DeleteRule { Nullify, Cascade };

struct EntityDescriptor;

struct PropertyDescriptor {
    QString name;
    PropertyType type = PropertyType::Text;
    bool optional = false;
    // The recorded default, evaluated each time it is asked for (a new UUID, the current
    // instant ...). Empty when none is recorded.
    std::function<QVariant()> defaultValue;
    bool externalStorage = false;

    // Relationships only.
    QString target; // entity name at the other end
    // Required for relationships: the descriptor function of the other end, e.g. &WarrantyItem::descriptor.
    const EntityDescriptor& (*targetEntity)() = nullptr;
    QString inverse; // property name of the other end
    DeleteRule deleteRule = DeleteRule::Nullify;
    bool declared = false; // the end that carries the relationship metadata

    // Index of the other end in the target's properties (-1 when there is none), found on first
    // use. Descriptors are shared by every thread, so the one-time answer is kept atomically:
    // two threads asking at once both write the same value.
    int inverseIndex() const;

    bool isRelationship() const { return type == PropertyType::ToOne || type == PropertyType::ToMany; }
    bool isAttribute() const { return !isRelationship(); }

private:
    // Copyable so descriptors can be built as values; a copy starts from what is known.
    struct ResolvedIndex {
        mutable std::atomic<int> value { kUnresolved };
        ResolvedIndex() = default;
        ResolvedIndex(const ResolvedIndex& other)
            : value(other.value.load(std::memory_order_relaxed))
        {
        }
        ResolvedIndex& operator=(const ResolvedIndex& other)
        {
            value.store(other.value.load(std::memory_order_relaxed), std::memory_order_relaxed);
            return *this;
        }
    };
    static constexpr int kUnresolved = -2;
    ResolvedIndex m_inverseIndex;
};

// One entry of an entity's schema metadata, with its default evaluated at the time of the request.
struct PropertyMetadata {
    enum class Kind { None, Attribute, Relationship };
    QString name;
    QVariant defaultValue; // invalid when no default is recorded
    bool hasDefault = false;
    Kind kind = Kind::None;
    bool externalStorage = false; // Attribute
    DeleteRule deleteRule = DeleteRule::Nullify; // Relationship
    QString inverse; // Relationship
    int minimumCount = 0;
    int maximumCount = 0;
};

struct EntityDescriptor {
    QString name;
    std::vector<PropertyDescriptor> properties;
    // Makes an empty object of the entity's class over fresh backing data, without running
    // the defaults (the equivalent of init(backingData:)); the layer then fills it.
    std::function<std::unique_ptr<PersistentModel>()> materialize;

    int indexOf(const QString& propertyName) const;
    const PropertyDescriptor& property(const QString& propertyName) const;
    // Schema metadata rebuilt on each request: defaults are evaluated now.
    std::vector<PropertyMetadata> schemaMetadata() const;

    // Filled once by finalize(): slot of each property in attribute or relationship storage.
    std::vector<int> slot;
    int attributeCount = 0;
    int relationshipCount = 0;
    int toOneCount = 0; // the first relationship slots
    bool hasExternalStorage = false;
    void finalize();
};

// A version of the store's schema: its identifier and its entities in order.
struct Schema {
    QVersionNumber version;
    std::vector<const EntityDescriptor*> entities;

    const EntityDescriptor* entity(const QString& name) const;
};

// One stage of a migration plan. Lightweight stages are derived from the two schemas: new
// tables, added columns with their recorded defaults.
struct MigrationStage {
    QVersionNumber from;
    QVersionNumber to;
    // Test hook: runs inside the migration transaction once the stage is applied; throwing
    // makes the whole migration fail.
    std::function<void()> afterApply;
};

struct MigrationPlan {
    std::vector<Schema> schemas; // oldest first; the last is the current one
    std::vector<MigrationStage> stages;
};
