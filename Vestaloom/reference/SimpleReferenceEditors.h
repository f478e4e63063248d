// The editor sheets of brands, tags, buyers, vendors and manufacturers.
#pragma once

#include "reference/ReferenceEditorSheet.h"

#include <optional>

class ColorField;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Name (required, stored trimmed) and web site.
class BrandEditor : public ReferenceEditorSheet
{
    Q_OBJECT
public:
    BrandEditor(AppServices& services, std::optional<QUuid> brand, QWidget* parent = nullptr);

protected:
    QUuid write(ModelContext& context) override;

private:
    std::optional<QUuid> m_brand;
    QLineEdit* m_name;
    QLineEdit* m_website;
};

// Name (required, stored trimmed) and colour; a new tag starts with #6C5CE7.
class TagEditor : public ReferenceEditorSheet
{
    Q_OBJECT
public:
    TagEditor(AppServices& services, std::optional<QUuid> tag, QWidget* parent = nullptr);
    ColorField* colorField() const { return m_color; }

protected:
    QUuid write(ModelContext& context) override;

private:
    std::optional<QUuid> m_tag;
    QLineEdit* m_name;
    ColorField* m_color;
};

// First and last names (one of them required, both stored trimmed) and address; no save help.
class BuyerEditor : public ReferenceEditorSheet
{
    Q_OBJECT
public:
    BuyerEditor(AppServices& services, std::optional<QUuid> buyer, QWidget* parent = nullptr);
    QLabel* missingHint() const { return m_hint; }

protected:
    QUuid write(ModelContext& context) override;

private:
    std::optional<QUuid> m_buyer;
    QLineEdit* m_first;
    QLineEdit* m_last;
    QPlainTextEdit* m_address;
    QLabel* m_hint;
};

// Company name (required, stored trimmed), address, contact, phone, e-mail, comments.
class VendorEditor : public ReferenceEditorSheet
{
    Q_OBJECT
public:
    VendorEditor(AppServices& services, std::optional<QUuid> vendor, QWidget* parent = nullptr);

protected:
    QUuid write(ModelContext& context) override;

private:
    std::optional<QUuid> m_vendor;
    QLineEdit* m_company;
    QPlainTextEdit* m_address;
    QLineEdit* m_contact;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QPlainTextEdit* m_notes;
};

// Name (required once trimmed of blanks and tabs, stored as typed), web site, phone, notes.
class ManufacturerEditor : public ReferenceEditorSheet
{
    Q_OBJECT
public:
    ManufacturerEditor(AppServices& services, std::optional<QUuid> manufacturer, QWidget* parent = nullptr);

protected:
    QUuid write(ModelContext& context) override;

private:
    std::optional<QUuid> m_manufacturer;
    QLineEdit* m_name;
    QLineEdit* m_website;
    QLineEdit* m_phone;
    QPlainTextEdit* m_notes;
};
