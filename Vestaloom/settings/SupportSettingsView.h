// The support pane: the thank-you tips with their prices, the purchase and the thanks.
#pragma once

#include <QWidget>

class DSFormSection;
class DSTipThanksPresenter;
class SupportSettingsModel;
class TipJar;

// Object name "vestaloom.settings.pane.support". Each tip is a button "vestaloom.tip.<product>";
// while loading, a progress bar "Chargement des pourboires"; the footer follows the last outcome.
class SupportSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SupportSettingsView(TipJar& tipJar, QWidget* parent = nullptr);

    SupportSettingsModel& model() const { return *m_model; }
    DSTipThanksPresenter& thanks() const { return *m_thanks; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildRows();

    SupportSettingsModel* m_model;
    DSTipThanksPresenter* m_thanks;
    QWidget* m_rows;
    DSFormSection* m_section;
};
