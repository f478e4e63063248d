// Object names of the item editor, shared by the view and its tests.
#pragma once

namespace ItemEditorIdentifiers
{
// The names are inline constants, so several sources can include them and still share one
// definition. Keep them distinct, since a search by object name relies on that.
inline constexpr char editor[] = "vestaloom.item.editor";
inline constexpr char navigationTitle[] = "vestaloom.item.editor.title";
inline constexpr char title[] = "vestaloom.item.title";
inline constexpr char save[] = "vestaloom.item.save";
inline constexpr char cancel[] = "vestaloom.item.cancel";
inline constexpr char scanSerial[] = "vestaloom.item.scan-serial";
inline constexpr char serialNumber[] = "vestaloom.item.serial-number";
inline constexpr char duration[] = "vestaloom.item.duration";
inline constexpr char purchaseDate[] = "vestaloom.item.purchase-date";
// The trailing dot marks a prefix: a part naming the tab is appended to it.
inline constexpr char warrantyTabPrefix[] = "vestaloom.warranty.tab.";
inline constexpr char warrantyAdd[] = "vestaloom.warranty.add";
inline constexpr char warrantySummary[] = "vestaloom.warranty.summary";
inline constexpr char chooseReceipt[] = "vestaloom.item.receipt.choose";
inline constexpr char receiptAttached[] = "vestaloom.item.receipt.attached";
inline constexpr char receiptProgress[] = "vestaloom.item.receipt.progress";
// Begins with the whole of receiptProgress, so a search must compare full names to tell them
// apart.
inline constexpr char receiptProgressBar[] = "vestaloom.item.receipt.progress-bar";
inline constexpr char ocrText[] = "vestaloom.item.receipt.ocr-text";
} // namespace ItemEditorIdentifiers
