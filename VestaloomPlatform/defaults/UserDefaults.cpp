// UserDefaults: the user's preferences kept across launches, with registered defaults and change signals.
#include "defaults/UserDefaults.h"

#include "logging/Logging.h"
#include "text/TextKit.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QMutexLocker>
#include <QVariantList>
#include <atomic>
#include <limits>

namespace
{

// Keeps typed preference values in a binary QSettings file, with registered defaults held in
// memory beneath them. Reads pass through value() and lookup(), where a stored value wins over a
// registered one, and the typed readers then accept or reject the result by its meta type.
// registerDefaults, set and remove compare the readable value before and after the change while
// holding m_mutex, and emit valueChanged only after releasing it. set and remove also sync each
// change to the file before they return.
const QLoggingCategory& settingsLog()
{
    return logCategory("Settings");
}

constexpr quint32 kMagic = 0x564C5544; // "VLUD"
constexpr quint32 kFileVersion = 1;

// Assigns map only once the whole stream has decoded, so a failed read leaves it untouched.
// Returning false makes QSettings report the FormatError that the constructor looks for.
bool readTypedFile(QIODevice& device, QSettings::SettingsMap& map)
{
    if (device.atEnd())
        return true; // a file just created holds nothing yet
    QDataStream in(&device);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kFileVersion)
        return false;
    // Pins the encoding of the map, so a file stays readable under a later Qt. It must match the
    // version set in writeTypedFile.
    in.setVersion(QDataStream::Qt_6_0);
    QVariantMap values;
    in >> values;
    if (in.status() != QDataStream::Ok)
        return false;
    map = values;
    return true;
}

bool writeTypedFile(QIODevice& device, const QSettings::SettingsMap& map)
{
    QDataStream out(&device);
    out << kMagic << kFileVersion;
    out.setVersion(QDataStream::Qt_6_0);
    out << QVariantMap(map);
    return out.status() == QDataStream::Ok;
}

QSettings::Format typedFormat()
{
    // The static registers the format once, on first use; QSettings has room for only a limited
    // number of custom formats.
    static const QSettings::Format format
        = QSettings::registerFormat(QStringLiteral("defaults"), readTypedFile, writeTypedFile, Qt::CaseSensitive);
    return format;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    // QVariant's == converts between number types, so the types are compared too: int 1 and double
    // 1.0 differ here. Two invalid values count as equal.
    return !a.isValid() || (a.metaType() == b.metaType() && a == b);
}

std::optional<qint64> asInteger(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong value = v.toULongLong();
        // An unsigned value above 9223372036854775807 would turn negative in a qint64, so it reads
        // as absent.
        if (value > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value);
    }
    default:
        return std::nullopt;
    }
}

std::atomic<UserDefaults*> g_standardOverride { nullptr };

} // namespace

UserDefaults::UserDefaults(const QString& filePath, QObject* parent)
    : QObject(parent)
{
    if (filePath.isEmpty())
        m_settings = std::make_unique<QSettings>(typedFormat(), QSettings::UserScope,
            QCoreApplication::organizationName(), QCoreApplication::applicationName());
    else
        m_settings = std::make_unique<QSettings>(filePath, typedFormat());
    if (m_settings->status() == QSettings::FormatError) {
        // The next write replaces the file, so keep the unreadable one aside rather than lose it.
        const QString file = m_settings->fileName();
        const QString aside = file + QStringLiteral(".unreadable");
        // QFile::copy refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(aside);
        QFile::copy(file, aside);
        qCWarning(settingsLog, "Preferences file unreadable, kept as %s", qUtf8Printable(Log::priv(aside)));
    }
}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard()
{
    if (UserDefaults* chosen = g_standardOverride.load())
        return *chosen;
    // Built on the first call that finds no override, so the organisation and application names
    // must be set by then: the constructor reads them.
    static UserDefaults builtIn;
    return builtIn;
}

void UserDefaults::setStandard(UserDefaults* defaults)
{
    g_standardOverride.store(defaults);
}

QVariant UserDefaults::lookup(const QString& key) const
{
    const QVariant stored = m_settings->value(key);
    if (stored.isValid())
        return stored;
    return m_registered.value(key);
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    // Keys are collected under the lock and signalled after it. m_mutex is not recursive, so a
    // directly connected slot that reads a value would otherwise deadlock.
    QStringList changed;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
            // Comparing lookups rather than defaults keeps a key with a stored value silent, since
            // its new default stays hidden.
            const QVariant before = lookup(it.key());
            m_registered.insert(it.key(), it.value());
            if (!sameValue(before, lookup(it.key())))
                changed.append(it.key());
        }
    }
    for (const QString& key : std::as_const(changed))
        emit valueChanged(key);
}

QVariant UserDefaults::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return lookup(key);
}

bool UserDefaults::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const
{
    return asInteger(value(key));
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const QVariant v = value(key);
    const int type = v.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return v.toDouble();
    // Integers beyond 2^53 are rounded: 9007199254740993 reads as 9007199254740992.
    if (const std::optional<qint64> integer = asInteger(v))
        return double(*integer);
    return std::nullopt;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<QStringList> UserDefaults::stringList(const QString& key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList();
    if (v.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList texts;
    for (const QVariant& element : v.toList()) {
        // One element of another type rejects the whole list, rather than returning it with a gap.
        if (element.metaType().id() != QMetaType::QString)
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

std::optional<QUuid> UserDefaults::uuidValue(const QString& key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() == QMetaType::QUuid)
        return v.toUuid();
    if (v.metaType().id() == QMetaType::QString)
        return TextKit::parseUuid(v.toString());
    return std::nullopt;
}

std::optional<QDateTime> UserDefaults::dateTimeValue(const QString& key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() != QMetaType::QDateTime)
        return std::nullopt;
    return v.toDateTime();
}

void UserDefaults::set(const QString& key, const QVariant& value)
{
    // Has to come before the type check, which an invalid QVariant would fail, leaving the key in
    // place.
    if (!value.isValid()) {
        remove(key);
        return;
    }
    // All values share one stream in the file, so a type without stream operators is refused
    // before it reaches m_settings.
    if (!value.metaType().hasRegisteredDataStreamOperators()) {
        qCWarning(settingsLog) << "Preference not saved, its type cannot be written:" << key << value.metaType().name();
        return;
    }
    bool changed = false;
    {
        QMutexLocker lock(&m_mutex);
        const QVariant before = lookup(key);
        // Compares with the stored value, not the readable one. With a registered default of 5 and
        // nothing stored, setting 5 is still written, so it outlasts a later change of the
        // default, yet no signal follows.
        if (sameValue(m_settings->value(key), value))
            return;
        m_settings->setValue(key, value);
        m_settings->sync();
        changed = !sameValue(before, value);
    }
    if (changed)
        emit valueChanged(key);
}

void UserDefaults::remove(const QString& key)
{
    bool changed = false;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_settings->contains(key))
            return;
        const QVariant before = lookup(key);
        m_settings->remove(key);
        m_settings->sync();
        // Removal can uncover a registered default. With a default of 5, removing a stored 7
        // signals the change to 5, while removing a stored 5 signals nothing.
        changed = !sameValue(before, lookup(key));
    }
    if (changed)
        emit valueChanged(key);
}

void UserDefaults::sync()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
}

QString UserDefaults::fileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->fileName();
}

QSettings::Status UserDefaults::status() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->status();
}
