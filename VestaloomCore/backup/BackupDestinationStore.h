// BackupDestinationStore: where backups go, the application's own folder or one the user chose.
#pragma once

#include "model/ValueEnumeration.h"

#include <QObject>
#include <QString>
#include <optional>

class UserDefaults;

// Made once per process by the backup coordinator over the user defaults, used on the main
// thread. The destination sheet and the settings call chooseAppPrivate() or choose(folder) and
// show displayName() and problem(); the coordinator asks resolvedDirectory() before each
// operation. changed() is emitted after every change of kind, folder, name or problem.
//
// A chosen folder is kept as a BackupFolderRecord under the bookmark key and found again when
// the store is made and after each choice; a folder that cannot be found (unplugged drive,
// replaced folder) sets problem() and gives no directory, so nothing is written elsewhere.
// There is no sandbox here, so no access has to be held on the folder.
class BackupDestinationStore : public QObject
{
    Q_OBJECT
public:
    enum class Kind { appPrivate, folder };

    static inline const QString kindKey = QStringLiteral("vestaloom.backup.destinationKind");
    static inline const QString bookmarkKey = QStringLiteral("vestaloom.backup.destinationBookmark");
    static inline const QString nameKey = QStringLiteral("vestaloom.backup.destinationName");

    explicit BackupDestinationStore(UserDefaults& defaults, QObject* parent = nullptr);

    std::optional<Kind> kind() const { return m_kind; }
    // Set only while the kind is folder and its record resolved.
    std::optional<QString> folderURL() const { return m_folderURL; }
    QString displayName() const { return m_displayName; }
    // Why the chosen folder cannot be used; nothing when the destination is usable.
    std::optional<QString> problem() const { return m_problem; }

    // The folder backups go to now: the chosen folder, the application's own folder, or nothing.
    // A chosen folder is checked again against its record on each call, so a drive unplugged
    // while the program runs is noticed (problem set, changed() emitted) before anything is
    // written where its folder used to be.
    std::optional<QString> resolvedDirectory();
    // The "Backups" folder in the application's data folder; creates nothing.
    static std::optional<QString> appPrivateDirectory();

    void chooseAppPrivate();
    // Throws BackupFileError when the folder cannot be examined; nothing changes then.
    void choose(const QString& folder);

signals:
    void changed();

private:
    void resolveBookmark();
    void markUnresolved(const QString& reason);

    std::optional<Kind> m_kind;
    std::optional<QString> m_folderURL;
    QString m_displayName;
    std::optional<QString> m_problem;
    UserDefaults& m_defaults;
};

template <> const QList<BackupDestinationStore::Kind>& allCases<BackupDestinationStore::Kind>();
QString rawValue(BackupDestinationStore::Kind kind);
