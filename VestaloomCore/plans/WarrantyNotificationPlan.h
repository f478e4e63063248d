// One local notification to schedule: its identifier, texts and the instant it fires.
#pragma once

#include <QDateTime>
#include <QString>

struct WarrantyNotificationPlan {
    // "Vestaloom.expiry.<item>.<n>", "Vestaloom.warranty.<warranty>", "Vestaloom.replacement.<item>"
    // or "Vestaloom.renew.<extension>.<n>": every one begins with "Vestaloom.", so removing
    // the requests with that prefix removes every reminder made here.
    QString identifier;
    QString title;
    QString body;
    QDateTime fireDate;
    // The item's link ("vestaloom://item/<UUID>"): what activating the reminder opens.
    QString link {};

    friend bool operator==(const WarrantyNotificationPlan&, const WarrantyNotificationPlan&) = default;
};
