// DocumentPreviewView: a stored PDF or image in a sheet, beside its searchable recognised text.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QLineEdit;
class QPlainTextEdit;

// The document pane shows a PDF when the stored extension says "pdf" (any case; the bytes are not
// inspected: bytes that are no PDF give an empty PDF view), else the image from a thumbnail of at
// most 2048 pixels, else "Document indisponible". The text pane exists only with recognised text;
// what is typed in its search field is highlighted, case-insensitively, accents kept.
class DocumentPreviewView : public QDialog
{
    Q_OBJECT
public:
    enum class Shown { pdf, image, unavailable };

    DocumentPreviewView(const std::optional<QByteArray>& data, const std::optional<QString>& fileExtension,
        const std::optional<QString>& ocrText, QWidget* parent = nullptr);

    Shown shown() const { return m_shown; }
    // Every non-overlapping occurrence from left to right, as (start, length); none for an empty search.
    static QList<std::pair<qsizetype, qsizetype>> matches(const QString& text, const QString& search);
    // The ranges highlighted now.
    const QList<std::pair<qsizetype, qsizetype>>& highlights() const { return m_highlights; }

private:
    QWidget* makeDocumentPane(const std::optional<QByteArray>& data, const std::optional<QString>& fileExtension);
    QWidget* makeTextPane(const QString& text);
    void highlight(const QString& search);

    Shown m_shown = Shown::unavailable;
    QPlainTextEdit* m_text = nullptr;
    QList<std::pair<qsizetype, qsizetype>> m_highlights;
};
