// UserDefaults: the user's preferences kept across launches, with registered defaults and change signals.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

// A preferences store over QSettings. The application shell uses standard() (the file of the
// organisation and application names); tests give a throw-away file path instead.
//
// Values keep their type: the file is written in a binary QSettings format of our own that
// stores each QVariant with its type (an INI file would bring every number and boolean back as
// text in the next process). The typed readers are strict: a value of another type reads as
// absent (a text "abc" or "12" read as an integer gives nothing), and a stored value of the wrong
// type hides the registered default, as a written value always wins over a registered one.
//
// Registered defaults live in memory only and are never written. valueChanged(key) is emitted
// once per key whose readable value changes (a write of an equal value of the same type emits
// nothing), on the calling thread. Every member may be called from any thread.
class UserDefaults : public QObject
{
    Q_OBJECT

public:
    // Empty filePath: the standard file for the application's organisation and name.
    explicit UserDefaults(const QString& filePath = QString(), QObject* parent = nullptr);
    ~UserDefaults() override;

    // The process-wide defaults the application reads and writes; setStandard(nullptr) restores
    // the built-in one after a test has put its own (which it keeps owning) in place.
    static UserDefaults& standard();
    static void setStandard(UserDefaults* defaults);

    // Values used for keys that hold no written value; later registrations replace earlier ones.
    void registerDefaults(const QVariantMap& defaults);

    // The written value, else the registered default, else an invalid QVariant.
    QVariant value(const QString& key) const;
    // Whether a value was written under the key (a registered default does not count).
    bool contains(const QString& key) const;

    std::optional<bool> boolValue(const QString& key) const;
    // Any integer type that fits in 64 bits; never a boolean, a double or a text.
    std::optional<qint64> integerValue(const QString& key) const;
    // A double, a float or any integer type (converted).
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    // A list of texts (also a QVariantList made only of texts).
    std::optional<QStringList> stringList(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    // A QUuid, or a text in the canonical 8-4-4-4-12 form (either case).
    std::optional<QUuid> uuidValue(const QString& key) const;
    std::optional<QDateTime> dateTimeValue(const QString& key) const;

    // Writes a value; an invalid QVariant removes the key. A value whose type cannot be saved
    // is refused with a warning and changes nothing.
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Writes pending changes and reads changes made by other processes.
    void sync();
    QString fileName() const;
    // QSettings::NoError, or the reason the file could not be read or written.
    QSettings::Status status() const;

signals:
    void valueChanged(const QString& key);

private:
    QVariant lookup(const QString& key) const; // caller holds m_mutex

    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registered;
};
