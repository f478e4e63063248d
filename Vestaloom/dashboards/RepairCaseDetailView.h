// RepairCaseDetailView: the detail column's page of the chosen repair case.
#pragma once

#include <QScrollArea>
#include <QUuid>

class DSAmountField;
class DSPanelGroupBox;
class QLabel;
class QVBoxLayout;
class RepairCaseDetailModel;
class MainWindowState;
struct AppServices;

// Header, "Détails", "Devis" (with the verdict), "Faire avancer" and "Historique", and the
// "Supprimer" button with its confirmation. The quote field keeps its text while typing; every
// other part is rebuilt from the model when it changes.
class RepairCaseDetailView : public QScrollArea
{
    Q_OBJECT
public:
    RepairCaseDetailView(AppServices& services, MainWindowState* state, const QUuid& caseId, QWidget* parent = nullptr);

    RepairCaseDetailModel& model() const { return *m_model; }
    DSAmountField* quoteField() const { return m_quote; }

private:
    void refresh();
    void confirmDelete();

    AppServices& m_services;
    RepairCaseDetailModel* m_model;
    QLabel* m_title;
    QLabel* m_subtitle;
    QVBoxLayout* m_details;
    DSPanelGroupBox* m_quoteBox;
    DSAmountField* m_quote;
    QLabel* m_currency;
    QVBoxLayout* m_verdict;
    DSPanelGroupBox* m_movesBox;
    QLayout* m_moves;
    QVBoxLayout* m_history;
};
