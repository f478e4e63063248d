/*
 * Builds the general pane and keeps its widgets in step with a GeneralSettingsModel. Edits of the
 * warranty go straight to the model's setters, while the removal passes through a confirmation
 * first. The model's signals then call the update methods, which carry no values and read the
 * model again. The legal section is built only where the model reports a legal duration; elsewhere
 * its widget pointers stay null, and updateLegal is neither connected nor called. An outcome
 * message is shown once and then cleared in the model.
 */
#include "settings/GeneralSettingsView.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "design/DSText.h"
#include "settings/GeneralSettingsModel.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/AppStrings.h"
#include "shell/PromptService.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

GeneralSettingsView::GeneralSettingsView(GeneralSettingsModel* model, PromptService& prompts, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_prompts(prompts)
{
    setObjectName(SettingsIds::generalPane);
    // The pane takes over the model, so a caller can pass one made without a parent and it is
    // deleted with the pane.
    model->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(this);
    layout->addWidget(form);

    if (m_model->hasLegalSection()) {
        DSFormSection* legal = form->addSection(appText("Garantie légale"));
        legal->setObjectName(SettingsIds::legalWarrantySection);
        m_enabled = new QCheckBox(appText("Ajouter la garantie légale"));
        m_enabled->setObjectName(SettingsIds::legalWarranty);
        m_enabled->setAccessibleName(m_enabled->text());
        m_stepperRow = SettingsRows::row();
        m_stepperLabel = new DSText(QString(), &DSFont::body, &dsInk, m_stepperRow);
        m_months = new QSpinBox(m_stepperRow);
        m_months->setObjectName(SettingsIds::legalWarrantyMonths);
        // The same bounds as the model keeps. They are set before the connections below: a new
        // spin box stands at 0, and this call moves it to 1, which must not reach the model as a
        // user's choice.
        m_months->setRange(1, 120);
        m_months->setSingleStep(1);
        m_stepperRow->layout()->addWidget(m_stepperLabel);
        static_cast<QHBoxLayout*>(m_stepperRow->layout())->addStretch(1);
        m_stepperRow->layout()->addWidget(m_months);
        // Both share one form row because updateLegal hides the stepper row while the switch is
        // off.
        legal->addRow(SettingsRows::stack({ m_enabled, m_stepperRow }));
        legal->addRow(
            SettingsRows::caption(appText("Chaque nouvel appareil reçoit une garantie légale de conformité due "
                                          "par le vendeur. Durée indicative : vérifiez la règle de votre pays.")));
        connect(m_enabled, &QCheckBox::toggled, m_model, &GeneralSettingsModel::setLegalWarrantyEnabled);
        connect(m_months, &QSpinBox::valueChanged, m_model, &GeneralSettingsModel::setLegalWarrantyMonths);
        connect(m_model, &GeneralSettingsModel::legalWarrantyChanged, this, &GeneralSettingsView::updateLegal);
        updateLegal();
    }

    DSFormSection* samples = form->addSection(appText("Données de démonstration"));
    auto* create = new QPushButton(
        appText("Créer le jeu de test de %d appareils", { QString::number(GeneralSettingsModel::sampleDeviceCount) }));
    DSSymbol::setButtonSymbol(create, QStringLiteral("shippingbox.and.arrow.backward"));
    create->setObjectName(SettingsIds::sampleCreate);
    create->setAccessibleName(create->text());
    m_remove = new QPushButton(appText("Retirer les données de test"));
    DSSymbol::setButtonSymbol(m_remove, QStringLiteral("trash"));
    dsDestructiveRole(m_remove);
    m_remove->setObjectName(SettingsIds::sampleRemove);
    m_remove->setAccessibleName(m_remove->text());
    auto* buttons = SettingsRows::row();
    buttons->layout()->addWidget(create);
    buttons->layout()->addWidget(m_remove);
    static_cast<QHBoxLayout*>(buttons->layout())->addStretch(1);
    m_removing = SettingsRows::row();
    m_removing->setObjectName(SettingsIds::sampleRemoving);
    auto* bar = new QProgressBar(m_removing);
    // An equal minimum and maximum turn the bar into a busy indicator; the model tells only
    // whether a removal runs, not how far it has come.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(80);
    const QString removingText = appText("Suppression des données de test…");
    bar->setAccessibleName(removingText);
    m_removing->layout()->addWidget(bar);
    m_removing->layout()->addWidget(new DSText(removingText, &DSFont::body, &dsInkSecondary, m_removing));
    static_cast<QHBoxLayout*>(m_removing->layout())->addStretch(1);
    samples->addRow(SettingsRows::stack({ buttons, m_removing }));
    samples->addRow(SettingsRows::caption(
        appText("L’opération est réexécutable : les appareils déjà présents ne sont pas dupliqués.")));

    connect(create, &QPushButton::clicked, m_model, &GeneralSettingsModel::createSamples);
    connect(m_remove, &QPushButton::clicked, this, &GeneralSettingsView::confirmRemoval);
    connect(m_model, &GeneralSettingsModel::removalStateChanged, this, &GeneralSettingsView::updateRemoval);
    connect(m_model, &GeneralSettingsModel::sampleMessageChanged, this, &GeneralSettingsView::showMessage);
    updateRemoval();
}

// Runs once at construction and again on legalWarrantyChanged, also after the user's own edit, so
// the widgets show what the model kept.
void GeneralSettingsView::updateLegal()
{
    // Without the blockers, filling the widgets would emit toggled and valueChanged and hand the
    // values back to the model. With nothing stored and a default of 24, setValue(24) on a spin
    // box at 1 would call setLegalWarrantyMonths(24), and a locale default would pass for the
    // user's choice.
    const QSignalBlocker blockSwitch(m_enabled);
    const QSignalBlocker blockStepper(m_months);
    m_enabled->setChecked(m_model->legalWarrantyEnabled());
    m_months->setValue(m_model->legalWarrantyMonths());
    m_stepperLabel->setText(appText("Durée : %d mois", { QString::number(m_model->legalWarrantyMonths()) }));
    m_stepperRow->setVisible(m_model->legalWarrantyEnabled());
}

void GeneralSettingsView::updateRemoval()
{
    m_remove->setEnabled(m_model->canRemoveSamples());
    m_removing->setVisible(m_model->isRemovingSamples());
}

// A refusal leaves the model untouched. After a confirmation the call returns before the work is
// done; its progress and outcome come back through the model's signals.
void GeneralSettingsView::confirmRemoval()
{
    if (m_prompts.confirm(this, appText("Retirer uniquement les données de test ?"),
            appText("Vos appareils personnels, marques, catégories et tags sont conservés."),
            appText("Retirer les appareils de test")))
        m_model->removeSamples();
}

void GeneralSettingsView::showMessage()
{
    // A copy, since sampleMessage returns a reference to the model's own member, which could
    // change before the alert returns.
    const auto message = m_model->sampleMessage();
    // Clearing the message below can emit sampleMessageChanged and enter this slot again; the
    // empty value ends that second call.
    if (!message)
        return;
    m_prompts.inform(this, appText("Vestaloom"), *message);
    m_model->setSampleMessage(std::nullopt);
}
