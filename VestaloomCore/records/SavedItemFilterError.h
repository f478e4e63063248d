// SavedItemFilterError: what the validation of a saved search refuses.
#pragma once

#include <QHashFunctions>
#include <exception>

// Carries no message for the user: the main window drops it silently. what() gives a short
// French description for logs. Equal, and hashed, by case.
class SavedItemFilterError : public std::exception
{
public:
    enum class Case { emptyName, invalidExpirationWindow };

    static SavedItemFilterError emptyName() { return SavedItemFilterError(Case::emptyName); }
    static SavedItemFilterError invalidExpirationWindow()
    {
        return SavedItemFilterError(Case::invalidExpirationWindow);
    }

    Case errorCase() const noexcept { return m_case; }

    const char* what() const noexcept override
    {
        return m_case == Case::emptyName ? "Le nom de la recherche enregistrée est vide."
                                         : "La fenêtre d’échéance de la recherche enregistrée est négative.";
    }

    friend bool operator==(const SavedItemFilterError& a, const SavedItemFilterError& b)
    {
        return a.m_case == b.m_case;
    }
    friend size_t qHash(const SavedItemFilterError& error, size_t seed = 0) { return qHash(int(error.m_case), seed); }

private:
    explicit SavedItemFilterError(Case errorCase)
        : m_case(errorCase)
    {
    }

    Case m_case;
};
