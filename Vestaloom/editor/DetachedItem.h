// DetachedItem: a copy of one item, outside any context, that another thread may read.
#pragma once

#include <memory>
#include <vector>

class PersistentModel;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// Made on the window's thread from an item of the main context: its attributes and the records it
// is linked with (warranties, contracts, reference rows), each with its own attributes, linked to
// the copy alone. Externally stored values (receipt, documents) are left out: nothing derived from
// an item reads them. Never written after it is made, so any thread may read it; the copies are
// linked only among themselves, so it may also be destroyed on any thread.
class DetachedItem
{
public:
    explicit DetachedItem(const VestaloomSchemaV5::WarrantyItem& item);
    ~DetachedItem();
    DetachedItem(const DetachedItem&) = delete;
    DetachedItem& operator=(const DetachedItem&) = delete;

    const VestaloomSchemaV5::WarrantyItem* item() const;

private:
    std::vector<std::unique_ptr<PersistentModel>> m_objects; // the item first
};
