// RepairCaseError: what the repair-case rules refuse (a move between states, an empty summary, a negative cost).
#pragma once

#include "model/RepairCaseStatus.h"

#include <QByteArray>
#include <exception>
#include <optional>

// Carries no message for the user: a screen that reports it chooses its own words. what() gives
// a short French description for logs. Two errors are equal when they are the same case with,
// for invalidTransition, the same states on both sides.
class RepairCaseError : public std::exception
{
public:
    enum class Case { invalidTransition, emptySummary, invalidCost };

    static RepairCaseError invalidTransition(RepairCaseStatus from, RepairCaseStatus to);
    static RepairCaseError emptySummary();
    static RepairCaseError invalidCost();

    Case errorCase() const noexcept { return m_case; }
    // The state the case was in and the state asked for; present for invalidTransition only.
    std::optional<RepairCaseStatus> from() const noexcept { return m_from; }
    std::optional<RepairCaseStatus> to() const noexcept { return m_to; }

    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const RepairCaseError& a, const RepairCaseError& b)
    {
        return a.m_case == b.m_case && a.m_from == b.m_from && a.m_to == b.m_to;
    }

private:
    RepairCaseError(Case errorCase, std::optional<RepairCaseStatus> from, std::optional<RepairCaseStatus> to);

    Case m_case;
    std::optional<RepairCaseStatus> m_from;
    std::optional<RepairCaseStatus> m_to;
    QByteArray m_what;
};
