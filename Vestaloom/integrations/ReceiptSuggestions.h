// ReceiptSuggestions: the values a receipt's recognised text suggests for the item being edited.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Calendar;

// The patterns are ICU regular expressions, run by ICU itself: its \d, \b, \s, "." and case
// rules are the ones the vocabulary was written for. Nothing here fails: what cannot be found
// stays empty.
struct ReceiptSuggestions {
    std::optional<QDateTime> purchaseDate;
    std::optional<double> amount;
    std::optional<QString> serialNumber;
    std::optional<QString> vendor;
    std::optional<int> extensionMonths;
    bool mentionsWarranty = false;
    std::optional<QString> categorySymbol;

    // The first date is made in the given calendar (the current one by default).
    static ReceiptSuggestions parse(const QString& text);
    static ReceiptSuggestions parse(const QString& text, const Calendar& calendar);
    // The longest of the names (the first of equal lengths) found in the text as a whole word,
    // ignoring case, spelled as in the list; only each name's first occurrence is examined.
    static std::optional<QString> matchingName(const QString& text, const QStringList& names);

    static std::optional<double> amountFrom(const QString& captured);
    static std::optional<QString> serialNumberIn(const QString& text);
    static std::optional<QString> categorySymbolIn(const QString& text);
    // Maximal runs of letters and numbers (as user-perceived characters).
    static QStringList words(const QString& text);
    // The whole match then every group ("" for a group that took no part); nothing without a
    // match or when the pattern does not compile.
    static std::optional<QStringList> firstMatchGroups(const QString& pattern, const QString& text);
};
