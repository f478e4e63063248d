// ItemEditorRecords: the records the item editor offers, each list in its picker's order.
#pragma once

#include <QList>

class ModelContext;
struct ChangeNotice;
namespace VestaloomSchemaV5
{
class Brand;
class Buyer;
class EquipmentCategory;
class ItemTag;
class Manufacturer;
class SharedWarrantyExtension;
class Vendor;
} // namespace VestaloomSchemaV5

// Read again from the main context whenever a change notice names a record of these kinds, so a
// record made by a quick-creation sheet appears in its sorted place.
struct ItemEditorRecords {
    QList<VestaloomSchemaV5::EquipmentCategory*> categories; // by name
    QList<VestaloomSchemaV5::Brand*> brands; // by name
    QList<VestaloomSchemaV5::Vendor*> vendors; // by company name
    QList<VestaloomSchemaV5::Buyer*> buyers; // by last name
    QList<VestaloomSchemaV5::Manufacturer*> manufacturers; // by name
    QList<VestaloomSchemaV5::ItemTag*> tags; // by name
    QList<VestaloomSchemaV5::SharedWarrantyExtension*> sharedContracts; // by contract name

    static ItemEditorRecords fetch(ModelContext& context);
    // The lists of the context's last reading, kept by the context (a new editor opens without
    // sorting every record again); read again once a change notice names one of their kinds, and
    // fresh while the context holds unsaved changes.
    static ItemEditorRecords kept(ModelContext& context);
    // Whether the notice names a record of one of the lists.
    static bool touches(const ChangeNotice& notice);
};
