// EmptyStateView: a centred symbol, title and subtitle, for screens with nothing to show.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// Object names: "vestaloom.empty-state" on the view, ".title" and ".subtitle" on its labels.
class EmptyStateView : public QWidget
{
    Q_OBJECT
public:
    // symbolName: a symbol name of the design system ("externaldrive.badge.exclamationmark"); may be empty.
    EmptyStateView(const QString& title, const QString& subtitle, const QString& symbolName = QString(),
        QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
};
