// The read-only pages of vendors, manufacturers, categories, device warranties and shared contracts.
#pragma once

#include "reference/ReferenceDetailPage.h"

#include <optional>

class MainWindowState;
class QDialog;
class ScreenFactories;

// Registers the "<kind>-detail" pages the main window's detail column asks for.
void registerReferenceDetailViews(ScreenFactories& factories);

class VendorDetailView : public ReferenceDetailPage
{
    Q_OBJECT
public:
    VendorDetailView(AppServices& services, const QUuid& vendor, QWidget* parent = nullptr);
    // The contact rows shown, (label, value), in order.
    static QList<std::pair<QString, QString>> contactRows(const std::optional<QString>& address,
        const std::optional<QString>& contact, const std::optional<QString>& phone,
        const std::optional<QString>& email);

protected:
    bool build(QVBoxLayout* column) override;
};

// Offers edit and delete; after a delete (saved or not) the browsed manufacturer becomes none.
class ManufacturerDetailView : public ReferenceDetailPage
{
    Q_OBJECT
public:
    ManufacturerDetailView(
        AppServices& services, const QUuid& manufacturer, MainWindowState* window, QWidget* parent = nullptr);
    void confirmDelete();
    void edit();

protected:
    bool build(QVBoxLayout* column) override;

private:
    MainWindowState* m_window;
};

class CategoryDetailView : public ReferenceDetailPage
{
    Q_OBJECT
public:
    CategoryDetailView(AppServices& services, const QUuid& category, QWidget* parent = nullptr);

protected:
    bool build(QVBoxLayout* column) override;
};

class DeviceWarrantyDetailView : public ReferenceDetailPage
{
    Q_OBJECT
public:
    DeviceWarrantyDetailView(AppServices& services, const QUuid& warranty, QWidget* parent = nullptr);

protected:
    bool build(QVBoxLayout* column) override;
};

// Offers edit and delete; after a delete (saved or not) `onCleared` runs (the caller's binding).
class SharedContractDetailView : public ReferenceDetailPage
{
    Q_OBJECT
public:
    SharedContractDetailView(AppServices& services, const QUuid& contract, QWidget* parent = nullptr);
    std::function<void()> onCleared;
    void confirmDelete();
    void edit();
    // The attached document in the preview sheet (no recognised text, no search).
    QDialog* showDocument();

protected:
    bool build(QVBoxLayout* column) override;
};
