// The "Document" row of the warranty and contract editors: attach, replace or remove a file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <optional>

class DSSymbolView;
class QLabel;
class QPushButton;
struct AppServices;

// Holds the document being edited; the record changes only when the editor saves. A chosen file
// (PDF, PNG or JPEG) is read through the guarded read (20 MiB); a refused or unreadable file
// shows the "Erreur" alert and leaves the previous document in place.
class DocumentAttachmentRow : public QWidget
{
    Q_OBJECT
public:
    DocumentAttachmentRow(AppServices& services, std::optional<QByteArray> data, std::optional<QString> extension,
        QWidget* parent = nullptr);

    const std::optional<QByteArray>& data() const { return m_data; }
    const std::optional<QString>& extension() const { return m_extension; }
    QPushButton* attachButton() const { return m_attach; }
    QPushButton* removeButton() const { return m_remove; }

    void chooseFile();
    void removeDocument();

private:
    void refresh();

    AppServices& m_services;
    std::optional<QByteArray> m_data;
    std::optional<QString> m_extension;
    DSSymbolView* m_symbol;
    QLabel* m_label;
    QPushButton* m_attach;
    QPushButton* m_remove;
};
