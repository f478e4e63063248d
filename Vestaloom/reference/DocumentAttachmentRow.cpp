/*
 * Keeps a document's bytes and extension as a pair and shows the buttons that fit whether one is
 * held. Choosing and removing change only these two members, then call refresh(), which derives
 * the whole display from m_data. The owner reads the pair through the accessors when it saves.
 */
#include "reference/DocumentAttachmentRow.h"

#include "design/DSModifiers.h"
#include "design/DSSymbolView.h"
#include "reference/ReferenceEditorIds.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/ErrorText.h"
#include "shell/PromptService.h"
#include "store/AttachmentLimits.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

DocumentAttachmentRow::DocumentAttachmentRow(
    AppServices& services, std::optional<QByteArray> data, std::optional<QString> extension, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_data(std::move(data))
    , m_extension(std::move(extension))
    , m_symbol(new DSSymbolView(QStringLiteral("doc"), 14, &dsInkSecondary, this))
    , m_label(new QLabel(appText("Document joint"), this))
    , m_attach(new QPushButton(this))
    , m_remove(new QPushButton(appText("Retirer"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label->setObjectName(EditorFieldIds::documentLabel);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setForegroundRole(QPalette::PlaceholderText);
    m_attach->setObjectName(EditorFieldIds::documentAttach);
    m_remove->setObjectName(EditorFieldIds::documentRemove);
    dsDestructiveRole(m_remove);
    layout->addWidget(m_symbol);
    layout->addWidget(m_label);
    layout->addWidget(m_attach);
    layout->addWidget(m_remove);
    layout->addStretch();
    connect(m_attach, &QPushButton::clicked, this, &DocumentAttachmentRow::chooseFile);
    connect(m_remove, &QPushButton::clicked, this, &DocumentAttachmentRow::removeDocument);
    refresh();
}

void DocumentAttachmentRow::chooseFile()
{
    PromptService::FilePanel panel;
    panel.title = appText("Joindre un document");
    panel.nameFilters = { appText("Documents (*.pdf *.png *.jpg *.jpeg)") };
    const std::optional<QString> path = m_services.prompts->openFile(this, panel);
    // Without a path the held document and the display stay as they are.
    if (!path)
        return;
    try {
        // The read can throw, so it fills a local first: the members change only after it
        // succeeds, and a failure leaves the old bytes and the old extension together.
        QByteArray bytes = AttachmentLimits::read(*path, AttachmentLimits::maximumBytes);
        m_data = std::move(bytes);
        // The suffix is the part after the last dot, with its case kept: Scan.PDF gives PDF. A
        // name without a dot gives an empty text, not a missing one.
        m_extension = QFileInfo(*path).suffix();
    } catch (const std::exception& error) {
        m_services.prompts->inform(this, appText("Erreur"), errorText(error), PromptService::Style::warning);
    }
    refresh();
}

void DocumentAttachmentRow::removeDocument()
{
    m_data.reset();
    m_extension.reset();
    refresh();
}

void DocumentAttachmentRow::refresh()
{
    // Empty bytes still count as a document, since only the presence of the optional is tested.
    const bool has = m_data.has_value();
    m_symbol->setVisible(has);
    m_label->setVisible(has);
    m_remove->setVisible(has);
    m_attach->setText(has ? appText("Remplacer…") : appText("Joindre…"));
}
