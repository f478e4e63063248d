// The "Rechercher" destination: one field searching every kind of record, hits grouped by kind.
#pragma once

#include "analytics/GlobalSearchResults.h"

#include <QWidget>

class MainWindowModel;
class QLabel;
class QLineEdit;
class QScrollArea;

class GlobalSearchView : public QWidget
{
    Q_OBJECT
public:
    explicit GlobalSearchView(MainWindowModel& window, QWidget* parent = nullptr);

    const GlobalSearchResults& results() const { return m_results; }
    QString subtitle() const;
    // Opens a hit as the user choosing it does.
    void open(const GlobalSearchHit& hit);

private:
    void refresh();

    MainWindowModel& m_window;
    QLineEdit* m_field;
    QLabel* m_subtitle;
    QScrollArea* m_body;
    GlobalSearchResults m_results;
};
