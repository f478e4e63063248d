/*
 * Runs the CSV import as two stacked window-modal dialogs around one model. The guide's buttons
 * ask for a path and pass it to the model, whose signals come back here: a pending file opens the
 * preview, an emptied one removes it, and a message becomes an alert. The preview's buttons change
 * nothing directly but call back into the model.
 */
#include "settings/CSVImportSheet.h"

#include "design/DSCSVImportPanels.h"
#include "settings/CSVImportSheetModel.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/AppStrings.h"
#include "shell/PromptService.h"

#include <QVBoxLayout>

namespace
{
// The nested sheet: Escape and closing only clear the pending file (through `cancel`).
class PreviewSheet : public QDialog
{
public:
    // `cancel` is copied into m_cancel before it is moved into the panel, because both Escape and
    // the panel's own button need it.
    PreviewSheet(const CSVImportService::Preview& preview, std::function<void()> confirm, std::function<void()> cancel,
        QWidget* parent)
        : QDialog(parent)
        , m_cancel(cancel)
    {
        setObjectName(SettingsIds::csvPreviewSheet);
        setWindowTitle(appText("Aperçu de l’import"));
        setWindowModality(Qt::WindowModal);
        setMinimumSize(480, 460);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new DSCSVImportPreview(preview, std::move(confirm), std::move(cancel), this));
    }

    void reject() override
    {
        // The dialog hides first; m_cancel then empties the pending file, which makes
        // updatePreview() delete this dialog. That deletion is deferred, so `this` stays valid
        // until reject() returns.
        QDialog::reject();
        m_cancel();
    }

private:
    std::function<void()> m_cancel;
};
} // namespace

CSVImportSheet::CSVImportSheet(CSVImportSheetModel* model, PromptService& prompts, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_prompts(prompts)
{
    setObjectName(SettingsIds::csvSheet);
    setWindowTitle(appText("Importer un CSV"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(560, 620);
    // The sheet takes ownership, so the model lives exactly as long as the dialog that points to
    // it.
    model->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new DSCSVImportGuide([this] { saveCSVTemplate(); }, [this] { chooseCSVFile(); }, [this] { reject(); }, this));
    connect(m_model, &CSVImportSheetModel::pendingChanged, this, &CSVImportSheet::updatePreview);
    connect(m_model, &CSVImportSheetModel::messageChanged, this, &CSVImportSheet::showMessage);
}

void CSVImportSheet::saveCSVTemplate()
{
    PromptService::FilePanel panel;
    panel.suggestedName = QStringLiteral("Vestaloom-modele.csv");
    panel.nameFilters = { appText("Fichiers CSV (*.csv)") };
    if (const auto path = m_prompts.saveFile(this, panel))
        m_model->saveTemplate(*path);
}

void CSVImportSheet::chooseCSVFile()
{
    PromptService::FilePanel panel;
    panel.nameFilters = { appText("Fichiers CSV (*.csv)"), appText("Fichiers texte (*.txt)") };
    if (const auto path = m_prompts.openFile(this, panel))
        m_model->chooseFile(*path);
}

void CSVImportSheet::updatePreview()
{
    const auto& pending = m_model->pending();
    if (!pending) {
        if (m_preview) {
            m_preview->hide();
            // Deferred because this often runs inside a click handler of the preview itself.
            m_preview->deleteLater();
        }
        return;
    }
    if (m_preview)
        return;
    m_preview = new PreviewSheet(
        pending->preview, [this] { m_model->confirmImport(); }, [this] { m_model->clearPending(); }, this);
    m_preview->open();
}

void CSVImportSheet::showMessage()
{
    const auto message = m_model->message();
    if (!message)
        return;
    m_prompts.inform(this, appText("Importer un CSV"), *message);
    // Without this reset, the same text twice in a row would raise no second alert, since
    // setMessage() drops equal values. The signal it emits ends at the empty check above.
    m_model->setMessage(std::nullopt);
}
