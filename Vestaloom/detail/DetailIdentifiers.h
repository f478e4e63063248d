// Object names of the item detail page, its sections and the document preview.
#pragma once

namespace DetailIds
{
inline constexpr char page[] = "vestaloom.detail.page";
inline constexpr char dossier[] = "vestaloom.item.dossier";
inline constexpr char edit[] = "vestaloom.item.edit";
inline constexpr char remove[] = "vestaloom.item.delete";

inline constexpr char header[] = "vestaloom.detail.header";
inline constexpr char title[] = "vestaloom.detail.title";
inline constexpr char subtitle[] = "vestaloom.detail.subtitle";
inline constexpr char status[] = "vestaloom.detail.status";
inline constexpr char tags[] = "vestaloom.detail.tags";

// Sections: "vestaloom.detail.section." followed by the section's key (coverage, actions …).
inline constexpr char sectionPrefix[] = "vestaloom.detail.section.";
// A label/value row's value: "vestaloom.detail.row." followed by the row's key.
inline constexpr char rowPrefix[] = "vestaloom.detail.row.";
// A recommended action's row: "vestaloom.detail.action." followed by the suggestion's id.
inline constexpr char actionPrefix[] = "vestaloom.detail.action.";
inline constexpr char actionOpen[] = "vestaloom.detail.action.open";
inline constexpr char actionContact[] = "vestaloom.detail.action.contact";
inline constexpr char actionShare[] = "vestaloom.detail.action.share";

inline constexpr char manufacturerCall[] = "vestaloom.detail.manufacturer.call";
inline constexpr char manufacturerWebsite[] = "vestaloom.detail.manufacturer.website";
inline constexpr char vendorCall[] = "vestaloom.detail.vendor.call";
inline constexpr char vendorMail[] = "vestaloom.detail.vendor.mail";

inline constexpr char warrantiesEmpty[] = "vestaloom.detail.warranties.empty";
// "vestaloom.detail.warranty." / "vestaloom.detail.contract." followed by the record's id.
inline constexpr char warrantyPrefix[] = "vestaloom.detail.warranty.";
inline constexpr char warrantyDocument[] = "vestaloom.detail.warranty.document";
inline constexpr char contractPrefix[] = "vestaloom.detail.contract.";
inline constexpr char divider[] = "vestaloom.detail.divider";

// "vestaloom.detail.alert." followed by the number of days.
inline constexpr char alertPrefix[] = "vestaloom.detail.alert.";
inline constexpr char documentTitle[] = "vestaloom.detail.document.title";
inline constexpr char documentCount[] = "vestaloom.detail.document.count";
inline constexpr char documentPreview[] = "vestaloom.detail.document.preview";
inline constexpr char notes[] = "vestaloom.detail.notes";

inline constexpr char contractSheet[] = "vestaloom.detail.contractSheet";
inline constexpr char contractSheetClose[] = "vestaloom.detail.contractSheet.close";

inline constexpr char preview[] = "vestaloom.preview";
inline constexpr char previewClose[] = "vestaloom.preview.close";
inline constexpr char previewPdf[] = "vestaloom.preview.pdf";
inline constexpr char previewImage[] = "vestaloom.preview.image";
inline constexpr char previewUnavailable[] = "vestaloom.preview.unavailable";
inline constexpr char previewSearch[] = "vestaloom.preview.search";
inline constexpr char previewText[] = "vestaloom.preview.text";
} // namespace DetailIds
