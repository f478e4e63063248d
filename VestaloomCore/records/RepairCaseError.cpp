// RepairCaseError: what the repair-case rules refuse (a move between states, an empty summary, a negative cost).
#include "records/RepairCaseError.h"

#include <QString>

// Turns each refused repair-case rule into an exception whose French text is composed once, here,
// and kept as UTF-8 bytes, so what() only hands out a pointer to them. The constructor is private,
// so errors start from the three factories: the one for a move passes both states, the other two
// pass none.
RepairCaseError::RepairCaseError(
    Case errorCase, std::optional<RepairCaseStatus> from, std::optional<RepairCaseStatus> to)
    : m_case(errorCase)
    , m_from(from)
    , m_to(to)
{
    switch (m_case) {
    case Case::invalidTransition:
        // Both states are dereferenced without a check, which holds because invalidTransition() is
        // the one factory that picks this case and it fills both.
        m_what = QStringLiteral("Passage impossible de l’état « %1 » à l’état « %2 ».")
                     .arg(rawValue(*m_from), rawValue(*m_to))
                     .toUtf8();
        break;
    case Case::emptySummary:
        m_what = QStringLiteral("La description du dossier est vide.").toUtf8();
        break;
    case Case::invalidCost:
        m_what = QStringLiteral("Le montant du dossier est négatif.").toUtf8();
        break;
    }
}

RepairCaseError RepairCaseError::invalidTransition(RepairCaseStatus from, RepairCaseStatus to)
{
    return RepairCaseError(Case::invalidTransition, from, to);
}

RepairCaseError RepairCaseError::emptySummary()
{
    return RepairCaseError(Case::emptySummary, std::nullopt, std::nullopt);
}

RepairCaseError RepairCaseError::invalidCost()
{
    return RepairCaseError(Case::invalidCost, std::nullopt, std::nullopt);
}
