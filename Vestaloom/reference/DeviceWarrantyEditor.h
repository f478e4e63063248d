// The editor sheet of one stored device warranty.
#pragma once

#include "reference/ReferenceEditorSheet.h"

#include <QDateTime>

class DocumentAttachmentRow;
class QComboBox;
class QDateEdit;
class QLineEdit;

// Kind, provider (required once trimmed of blanks and tabs, stored as typed), period, contract
// number, alert lead and document; the item and the notes are not edited here.
class DeviceWarrantyEditor : public ReferenceEditorSheet
{
    Q_OBJECT
public:
    DeviceWarrantyEditor(AppServices& services, const QUuid& warranty, QWidget* parent = nullptr);

    DocumentAttachmentRow* document() const { return m_document; }
    // The alert lead choices: "Aucune", 1, 2, 7 and 30 days.
    static QList<std::pair<QString, std::optional<qint64>>> alertChoices();

protected:
    QUuid write(ModelContext& context) override;

private:
    QUuid m_warranty;
    QComboBox* m_kind;
    QLineEdit* m_provider;
    QDateEdit* m_start;
    QDateEdit* m_end;
    QDateTime m_startValue;
    QDateTime m_endValue;
    QLineEdit* m_contract;
    QComboBox* m_alert;
    std::optional<qint64> m_alertValue;
    DocumentAttachmentRow* m_document;
};

// A date picker over an instant: the picked day keeps the instant's time of day in the zone;
// an untouched picker gives the instant back unchanged.
QDateEdit* makeDatePicker(const QString& identifier, const QDateTime& instant, const QTimeZone& zone, QWidget* parent);
QDateTime pickedInstant(const QDateTime& instant, QDate day, const QTimeZone& zone);
