// The repair-or-replace advice for one repair quote, with the reasons behind it.
#pragma once

#include "model/ValueEnumeration.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct RepairVerdict {
    // Raw values "repair", "replace", "undecided" (fromRawValue gives nothing for any other text).
    enum class Recommendation { repair, replace, undecided };

    Recommendation recommendation = Recommendation::undecided;
    double costRatio = 0; // quote / insured value
    std::optional<double> lifeRemaining; // share of the expected life ahead, 0 or more
    QStringList reasons; // French sentences, coverage first when it applies

    QString localizedTitle() const;

    friend bool operator==(const RepairVerdict&, const RepairVerdict&) = default;
};

template <> const QList<RepairVerdict::Recommendation>& allCases<RepairVerdict::Recommendation>();
QString rawValue(RepairVerdict::Recommendation recommendation);
QString localizedTitle(RepairVerdict::Recommendation recommendation);
