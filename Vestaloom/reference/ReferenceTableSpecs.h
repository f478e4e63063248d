// The eight reference tables: record kind, texts, searched fields, columns, initial order.
#pragma once

#include "reference/ReferenceTableSpec.h"

ReferenceTableSpec brandTableSpec();
ReferenceTableSpec tagTableSpec();
ReferenceTableSpec buyerTableSpec();
ReferenceTableSpec vendorTableSpec();
ReferenceTableSpec manufacturerTableSpec();
ReferenceTableSpec categoryTableSpec();
ReferenceTableSpec deviceWarrantyTableSpec();
ReferenceTableSpec sharedContractTableSpec();
ReferenceTableSpec referenceTableSpec(ScreenFactories::ReferenceKind kind);

// The contact text of a vendor: the first present of contact name, e-mail and phone.
QString vendorContactText(const PersistentModel& vendor);
