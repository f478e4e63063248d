// Object names of the item editor, shared by the view, the window column that cancels it and the tests.
#pragma once

namespace ItemEditorIdentifiers
{
// The names are character arrays, not string literals, so QStringLiteral and the pasting of
// adjacent literals cannot take them; convert them at run time, for example with QLatin1String.
// This name is also the beginning of navigationTitle, so compare whole names.
inline constexpr char editor[] = "vestaloom.item.editor";
inline constexpr char navigationTitle[] = "vestaloom.item.editor.title";
inline constexpr char save[] = "vestaloom.item.save";
inline constexpr char cancel[] = "vestaloom.item.cancel";

// Achat
inline constexpr char purchaseDate[] = "vestaloom.item.purchase-date";
inline constexpr char duration[] = "vestaloom.item.duration";
inline constexpr char price[] = "vestaloom.item.price";
inline constexpr char replacementValue[] = "vestaloom.item.replacement-value";
inline constexpr char currency[] = "vestaloom.item.currency";
inline constexpr char vendor[] = "vestaloom.item.vendor";
// A creation name extends the name of its field: "vestaloom.item.vendor" begins
// "vestaloom.item.vendor.create". A search by prefix would find both, here as for the buyer and
// the manufacturer.
inline constexpr char createVendor[] = "vestaloom.item.vendor.create";
inline constexpr char buyer[] = "vestaloom.item.buyer";
inline constexpr char createBuyer[] = "vestaloom.item.buyer.create";

// Équipement
inline constexpr char title[] = "vestaloom.item.title";
inline constexpr char category[] = "vestaloom.item.category";
inline constexpr char brand[] = "vestaloom.item.brand";
inline constexpr char modelNumber[] = "vestaloom.item.model-number";
inline constexpr char serialNumber[] = "vestaloom.item.serial-number";
inline constexpr char scanSerial[] = "vestaloom.item.scan-serial";
inline constexpr char repairability[] = "vestaloom.item.repairability";

// Cycle de vie, Fabricant & SAV, Tags, Notes
inline constexpr char lifecycle[] = "vestaloom.item.lifecycle";
inline constexpr char lifecycleDate[] = "vestaloom.item.lifecycle-date";
inline constexpr char resalePrice[] = "vestaloom.item.resale-price";
inline constexpr char manufacturer[] = "vestaloom.item.manufacturer";
inline constexpr char createManufacturer[] = "vestaloom.item.manufacturer.create";
inline constexpr char tagPrefix[] = "vestaloom.item.tag."; // followed by the tag's id
// The hyphen where tagPrefix has its dot keeps this name out of a search for names starting with
// "vestaloom.item.tag."; noTags stays out of it too.
inline constexpr char createTag[] = "vestaloom.item.tag-create";
inline constexpr char noTags[] = "vestaloom.item.tags-empty";
inline constexpr char notes[] = "vestaloom.item.notes";

// Garanties: a row's controls carry these names inside the row named warrantyRow + "." + draft id.
inline constexpr char warrantyTabPrefix[] = "vestaloom.warranty.tab."; // followed by the kind's raw value
inline constexpr char warrantyAdd[] = "vestaloom.warranty.add";
inline constexpr char warrantySummary[] = "vestaloom.warranty.summary";
// Has no closing dot, unlike tagPrefix and warrantyTabPrefix: whoever names a row adds it. A draft
// id of 42 would give "vestaloom.warranty.row.42".
inline constexpr char warrantyRow[] = "vestaloom.warranty.row";
// The names of a row's controls are the same in each row. Find the row first and search inside it,
// as a search from the whole editor could return the control of another row.
inline constexpr char warrantyProvider[] = "vestaloom.warranty.provider";
inline constexpr char warrantyStart[] = "vestaloom.warranty.start";
inline constexpr char warrantyEnd[] = "vestaloom.warranty.end";
inline constexpr char warrantyContract[] = "vestaloom.warranty.contract-number";
inline constexpr char warrantyAlert[] = "vestaloom.warranty.alert";
inline constexpr char warrantySellerNote[] = "vestaloom.warranty.seller-note";
inline constexpr char warrantyDocument[] = "vestaloom.warranty.document";
inline constexpr char warrantyDocumentAttached[] = "vestaloom.warranty.document.attached";
inline constexpr char warrantyDocumentRemove[] = "vestaloom.warranty.document.remove";
inline constexpr char warrantyDelete[] = "vestaloom.warranty.delete";

// Contrats de garantie (groupés): a row is contractRow + "." + contract id.
inline constexpr char contractsMenu[] = "vestaloom.item.contracts.add";
// Row names start with "vestaloom.item.contract.", and so do contractOpen, contractDetach and
// detachContractConfirm. Code that collects rows by this prefix has to leave those three out.
inline constexpr char contractRow[] = "vestaloom.item.contract";
inline constexpr char contractOpen[] = "vestaloom.item.contract.open";
inline constexpr char contractDetach[] = "vestaloom.item.contract.detach";

// Facture / reçu
inline constexpr char chooseReceipt[] = "vestaloom.item.receipt.choose";
inline constexpr char receiptAttached[] = "vestaloom.item.receipt.attached";
inline constexpr char receiptProgress[] = "vestaloom.item.receipt.progress";
// Begins with the whole of receiptProgress, so only an exact comparison tells the two apart.
inline constexpr char receiptProgressBar[] = "vestaloom.item.receipt.progress-bar";
inline constexpr char ocrDisclosure[] = "vestaloom.item.receipt.ocr-disclosure";
inline constexpr char ocrText[] = "vestaloom.item.receipt.ocr-text";

// Dialogs
inline constexpr char deleteWarrantyConfirm[] = "vestaloom.warranty.delete.confirm";
// Extends contractDetach by ".confirm", as deleteWarrantyConfirm extends warrantyDelete.
inline constexpr char detachContractConfirm[] = "vestaloom.item.contract.detach.confirm";
} // namespace ItemEditorIdentifiers
