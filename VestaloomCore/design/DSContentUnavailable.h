// The platform's content-unavailable view: a large symbol, a title and a description, centred.
#pragma once

#include <QWidget>

class DSText;
class DSSymbolView;

class DSContentUnavailable : public QWidget
{
    Q_OBJECT
public:
    DSContentUnavailable(
        const QString& symbol, const QString& title, const QString& description = QString(), QWidget* parent = nullptr);

    void setContent(const QString& symbol, const QString& title, const QString& description);
    QString title() const;
    QString description() const;

private:
    DSSymbolView* m_symbol;
    DSText* m_title;
    DSText* m_description;
};
