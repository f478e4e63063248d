// ReferenceDataRepository: the six kinds of reference rows, each sorted by its name, as one snapshot.
#include "store/ReferenceDataRepository.h"

#include "persistence/ModelContext.h"
#include "text/TextKit.h"

namespace
{

// All rows of a kind in the localised standard order of one text field.
template <class T> QList<T*> fetchSorted(ModelContext& context, QString (T::*field)() const)
{
    FetchDescriptor<T> descriptor;
    descriptor.sortBy.push_back(
        [field](const T& a, const T& b) { return TextKit::localizedStandardCompare((a.*field)(), (b.*field)()); });
    return context.fetch(descriptor);
}

} // namespace

ReferenceDataSnapshot SwiftDataReferenceDataRepository::fetchSnapshot()
{
    ReferenceDataSnapshot snapshot;
    snapshot.brands = fetchSorted(context, &Brand::name);
    snapshot.manufacturers = fetchSorted(context, &Manufacturer::name);
    snapshot.vendors = fetchSorted(context, &Vendor::companyName);
    snapshot.buyers = fetchSorted(context, &Buyer::lastName);
    snapshot.categories = fetchSorted(context, &EquipmentCategory::name);
    snapshot.tags = fetchSorted(context, &ItemTag::name);
    return snapshot;
}
