/*
 * Builds the dialog for a new repair case and passes what is typed on to its model. Each field
 * writes straight into the model as it changes, so saving reads nothing back from the widgets. The
 * model's itemChanged signal leads to refresh(), which sets the hint and the state of the save
 * button. The combo boxes are filled before their signals are connected, and the model's own item
 * is selected last.
 */
#include "dashboards/RepairCaseEditorView.h"

#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/RepairCaseEditorModel.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSText.h"
#include "shell/AppStrings.h"
#include "shell/FormHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

RepairCaseEditorView::RepairCaseEditorView(AppServices& services, std::optional<QUuid> itemId, QWidget* parent)
    : QDialog(parent)
    , m_model(new RepairCaseEditorModel(services, itemId, this))
    , m_item(new QComboBox(this))
    , m_hint(new DSText(QString(), &DSFont::body, &dsInkSecondary, this))
{
    setObjectName(DashboardIds::repairEditor);
    setWindowTitle(appText("Nouveau dossier"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(460, 380);
    // Set before any save can run, so the model already knows this dialog when a save fails.
    m_model->setAlertParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sheetHeading(windowTitle(), this));
    auto* form = new QFormLayout;
    // Fields widen with the dialog under every platform style; the default policy depends on the
    // style.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_item->setObjectName(DashboardIds::repairEditorItem);
    m_item->setAccessibleName(appText("Appareil"));
    // This entry carries no data, which is how the index handler tells "no item" from a real one.
    // It also shifts the items by one: the model's first item sits at index 1.
    m_item->addItem(appText("Aucun"));
    for (const RepairCaseEditorModel::Choice& choice : m_model->items())
        m_item->addItem(choice.title, choice.id);
    form->addRow(appText("Appareil"), m_item);
    m_hint->setObjectName(DashboardIds::repairEditorHint);
    m_hint->setFont(DSFont::style(DSTextStyle::callout));
    m_hint->setWordWrap(true);
    form->addRow(QString(), m_hint);

    auto* kind = new QComboBox(this);
    kind->setObjectName(DashboardIds::repairEditorKind);
    kind->setAccessibleName(appText("Type"));
    for (RepairCaseKind k : allCases<RepairCaseKind>())
        kind->addItem(localizedName(k));
    form->addRow(appText("Type"), kind);
    auto* provider = new QLineEdit(this);
    provider->setObjectName(DashboardIds::repairEditorProvider);
    provider->setAccessibleName(appText("Organisme"));
    form->addRow(appText("Organisme"), provider);
    auto* reference = new QLineEdit(this);
    reference->setObjectName(DashboardIds::repairEditorReference);
    reference->setAccessibleName(appText("N° de contrat"));
    form->addRow(appText("N° de contrat"), reference);
    layout->addLayout(form);

    auto* comments = new QGroupBox(appText("Commentaires"), this);
    auto* commentsLayout = new QVBoxLayout(comments);
    auto* summary = new QPlainTextEdit(comments);
    summary->setObjectName(DashboardIds::repairEditorSummary);
    summary->setAccessibleName(appText("Commentaires"));
    summary->setMinimumHeight(80);
    // Tab moves to the next widget instead of typing a tab character into the text.
    summary->setTabChangesFocus(true);
    commentsLayout->addWidget(summary);
    layout->addWidget(comments, 1);

    auto* cancel = new QPushButton(appText("Annuler"), this);
    cancel->setObjectName(DashboardIds::repairEditorCancel);
    // Buttons in a dialog are auto-default unless told otherwise. Without this, Return would press
    // "Annuler" while it has the focus.
    cancel->setAutoDefault(false);
    m_save = new QPushButton(appText("Enregistrer"), this);
    m_save->setObjectName(DashboardIds::repairEditorSave);
    m_save->setDefault(true);
    layout->addLayout(sheetButtonRow(cancel, m_save));

    // Connected only now because adding the first entry to an empty combo box already changes its
    // index. An earlier connection would have called setItem() with nothing and lost the item
    // passed to the constructor.
    connect(m_item, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant id = m_item->itemData(index);
        m_model->setItem(id.isValid() ? std::optional(id.toUuid()) : std::nullopt);
    });
    // The index is looked up in allCases(), so the entries must stay in the order in which the
    // loop above added them.
    connect(kind, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_model->setKind(allCases<RepairCaseKind>().value(index)); });
    connect(provider, &QLineEdit::textChanged, m_model, &RepairCaseEditorModel::setProviderName);
    connect(reference, &QLineEdit::textChanged, m_model, &RepairCaseEditorModel::setReferenceNumber);
    // This textChanged signal carries no text, unlike the one of the line edits, so the whole text
    // is fetched on each change.
    connect(
        summary, &QPlainTextEdit::textChanged, this, [this, summary] { m_model->setSummary(summary->toPlainText()); });
    connect(m_model, &RepairCaseEditorModel::itemChanged, this, &RepairCaseEditorView::refresh);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog closes only on a successful save; on false it stays open and the fields are left
    // alone.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_model->canSave() && m_model->save())
            accept();
    });
    const auto chosen = m_model->item();
    // findData() gives -1 for an item that is not listed, and max() turns that into 0, the "Aucun"
    // entry.
    m_item->setCurrentIndex(chosen ? std::max(0, m_item->findData(*chosen)) : 0);
    // Selecting index 0 again emits no signal, so the hint and button need this first call. It
    // must follow the creation of m_save.
    refresh();
}

void RepairCaseEditorView::refresh()
{
    m_hint->setText(m_model->hint());
    m_hint->setVisible(!m_model->hint().isEmpty());
    m_save->setEnabled(m_model->canSave());
}
