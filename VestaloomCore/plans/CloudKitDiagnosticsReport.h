// What a CloudKit diagnosis found: account status, probe query, last synchronisation event.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Made afresh by each diagnosis (CloudKitDiagnostics::rapport); immutable once made, so it
// may cross threads. The diagnostics panel words each case in French itself.
struct CloudKitDiagnosticsReport {
    // The iCloud account status, stored as its English raw value.
    class AccountStatus
    {
    public:
        enum Value { available, noAccount, restricted, couldNotDetermine, temporarilyUnavailable, unknown };

        constexpr AccountStatus(Value value)
            : m_value(value)
        {
        } // implicit: a case reads as a status

        // The platform's account status (0 undetermined, 1 available, 2 restricted, 3 no account,
        // 4 temporarily unavailable); any other value is unknown.
        static AccountStatus fromPlatform(int status);
        // Exactly one of the six raw values, case-sensitive.
        static std::optional<AccountStatus> fromRawValue(const QString& text);

        Value value() const { return m_value; }
        QString rawValue() const;
        // Only an available account can synchronise.
        bool estUtilisable() const { return m_value == available; }

        friend bool operator==(AccountStatus, AccountStatus) = default;

    private:
        Value m_value;
    };

    // The outcome of the probe query.
    class ProbeResult
    {
    public:
        enum class Kind { reussie, echouee, nonTentee };

        // The query came back (or failed on invalid arguments) after `duree` seconds.
        static ProbeResult reussie(double duree) { return ProbeResult(Kind::reussie, duree, 0, {}); }
        // The query failed: the CloudKit error's code, or -1 for any other error, and its description.
        static ProbeResult echouee(int code, const QString& message)
        {
            return ProbeResult(Kind::echouee, 0, code, message);
        }
        static ProbeResult nonTentee() { return ProbeResult(Kind::nonTentee, 0, 0, {}); }

        Kind kind() const { return m_kind; }
        double duree() const { return m_duree; }
        int code() const { return m_code; }
        const QString& message() const { return m_message; }

        friend bool operator==(const ProbeResult&, const ProbeResult&) = default;

    private:
        ProbeResult(Kind kind, double duree, int code, QString message)
            : m_kind(kind)
            , m_duree(duree)
            , m_code(code)
            , m_message(std::move(message))
        {
        }
        Kind m_kind;
        double m_duree;
        int m_code;
        QString m_message;
    };

    // One finished synchronisation event, as the sync observer recorded it.
    struct SyncEvent {
        class Kind
        {
        public:
            enum Value { setup, importer, exporter, inconnu };

            constexpr Kind(Value value)
                : m_value(value)
            {
            } // implicit: a case reads as a kind

            // The platform's event type: 0 setup, 1 import, 2 export, anything else unknown.
            static Kind fromPlatform(int type);
            static std::optional<Kind> fromRawValue(const QString& text);

            Value value() const { return m_value; }
            QString rawValue() const;

            friend bool operator==(Kind, Kind) = default;

        private:
            Value m_value;
        };

        Kind kind = Kind::inconnu;
        QDateTime startDate;
        std::optional<QDateTime> endDate;
        bool succeeded = false;
        std::optional<QString> error; // localised description of the event's error

        friend bool operator==(const SyncEvent&, const SyncEvent&) = default;
    };

    QString containerIdentifier;
    AccountStatus accountStatus = AccountStatus::unknown;
    std::optional<QString> accountError; // set only when asking for the status failed
    ProbeResult probe = ProbeResult::nonTentee();
    std::optional<SyncEvent> dernierEvenement;
    QDateTime generatedAt;
};
