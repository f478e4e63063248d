// What the editor's sections derive from the form: warranty tabs, notes, footer, progress, currencies, contracts.
#pragma once

#include "editor/ItemFormViewModel.h"
#include "editor/WarrantyDraft.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace VestaloomSchemaV5
{
class SharedWarrantyExtension;
}

namespace ItemEditorTexts
{

// The warranty tabs in display order: the legal tab only while a legal draft exists.
QList<WarrantyKind> visibleKinds(const QList<WarrantyDraft>& drafts);

// Under every seller draft, from the first seller and the first legal draft; none without both.
std::optional<QString> sellerLegalNote(const QList<WarrantyDraft>& drafts);

// The warranty section's footer: each draft with its end, earliest first (stable).
QString coverageSummary(const QList<WarrantyDraft>& drafts);

// The receipt section's progress text while recognising: "Analyse OCR…" until two pages or more
// are known, then the page being read counted from 1.
QString recognitionProgress(const std::optional<ItemFormViewModel::Avancement>& avancement);
// Whether the progress shows as a bar (two pages or more) rather than a spinner.
bool showsProgressBar(const std::optional<ItemFormViewModel::Avancement>& avancement);

// ICU's common ISO currencies in character order, then the form's code when it is missing.
QStringList currencyChoices(const QString& current);

// The contracts the menu offers: those whose id is not among the listed ones, in the given order.
QList<VestaloomSchemaV5::SharedWarrantyExtension*> availableContracts(
    const QList<VestaloomSchemaV5::SharedWarrantyExtension*>& all,
    const QList<VestaloomSchemaV5::SharedWarrantyExtension*>& listed);

// "Nouvel équipement" or "Modifier l’équipement".
QString navigationTitle(bool editing);

} // namespace ItemEditorTexts
