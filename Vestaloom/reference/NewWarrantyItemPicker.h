// The sheet that chooses the item of a new device warranty.
#pragma once

#include <QDialog>
#include <QUuid>

class QListWidget;
struct AppServices;

// Lists every item of the store by title, whatever its lifecycle. Choosing one makes a
// manufacturer warranty from the item's values (provider, purchase date, initial expiry),
// appends it to the item and saves; on success the sheet closes and tells the new warranty's
// id, on failure the context is rolled back and the sheet stays open.
class NewWarrantyItemPicker : public QDialog
{
    Q_OBJECT
public:
    explicit NewWarrantyItemPicker(AppServices& services, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // createWarranty(for:): the provider is the manufacturer's name when the item has one (even
    // empty), else its brand name.
    void choose(const QUuid& item);

signals:
    void created(const QUuid& warranty);

protected:
    // Return, Enter and Space choose the current row, as a click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppServices& m_services;
    QListWidget* m_list;
};
