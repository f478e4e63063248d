// The table of the ten shortcuts.
#include "shortcuts/VestaloomShortcuts.h"

#include "shortcuts/IntentText.h"

namespace
{
// Holds the fixed table of shortcuts and fills in the spoken form of their phrases. Phrases are
// stored with tokens, not names: this helper appends the application token straight after the
// words, which must therefore end in a space, and spokenPhrase later swaps it for the name. The
// command line reads the table for its help and to find the command behind a shortcut.
QString phrase(const char* words)
{
    return IntentText::text(words) + VestaloomShortcuts::applicationNameToken;
}
} // namespace

// The intent string is the key by which ShortcutCommands::forIntent finds the command, so it has
// to match exactly. The short title is also what the command line folds into the typed name:
// changing "Rechercher" would rename the command "rechercher". Two titles that fold alike would
// leave the later one out of reach.
QList<AppShortcut> VestaloomShortcuts::appShortcuts()
{
    using IntentText::text;
    // Each row gives intent, phrases, short title and image name. The brand phrase is assembled by
    // hand because it has a token in the middle as well as at the end, which phrase() cannot
    // produce.
    return {
        { QStringLiteral("WarrantySummaryIntent"),
            { phrase("Résumé de mes garanties avec "), phrase("État de mes garanties dans ") },
            text("Résumé des garanties"), QStringLiteral("checkmark.shield") },
        { QStringLiteral("FindWarrantyIntent"),
            { phrase("Rechercher une garantie avec "), phrase("Trouver un appareil dans ") }, text("Rechercher"),
            QStringLiteral("magnifyingglass") },
        { QStringLiteral("ExpiringWarrantiesIntent"),
            { phrase("Quelles garanties expirent avec "), phrase("Garanties à surveiller dans ") },
            text("À surveiller"), QStringLiteral("clock.badge.exclamationmark") },
        { QStringLiteral("UpcomingReplacementsIntent"),
            { phrase("Qu’est-ce que je dois remplacer dans "), phrase("Appareils à remplacer dans ") },
            text("À remplacer"), QStringLiteral("arrow.triangle.2.circlepath") },
        { QStringLiteral("ListBrandsIntent"), { phrase("Lister mes marques dans ") }, text("Lister les marques"),
            QStringLiteral("building.2.crop.circle") },
        { QStringLiteral("BrandWarrantyExpirationsIntent"),
            { phrase("Obtenir les fins de garantie par marque dans "),
                text("Dates de fin de garantie pour ") + brandParameterToken + text(" dans ") + applicationNameToken },
            text("Garanties par marque"), QStringLiteral("calendar.badge.clock") },
        { QStringLiteral("ListVendorsIntent"), { phrase("Lister mes vendeurs dans ") }, text("Lister les vendeurs"),
            QStringLiteral("storefront") },
        { QStringLiteral("CreateVendorIntent"), { phrase("Créer un vendeur dans ") }, text("Créer un vendeur"),
            QStringLiteral("plus") },
        { QStringLiteral("ListDevicesIntent"), { phrase("Lister mes appareils dans ") }, text("Lister les appareils"),
            QStringLiteral("shippingbox") },
        { QStringLiteral("CreateDeviceIntent"), { phrase("Créer un appareil dans ") }, text("Créer un appareil"),
            QStringLiteral("plus.rectangle.on.rectangle") },
    };
}

QString VestaloomShortcuts::shortcutTileColor()
{
    return QStringLiteral("navy");
}

QString VestaloomShortcuts::spokenPhrase(const QString& phrase)
{
    // Copied because replace works in place. "Lister mes marques dans ${applicationName}" becomes
    // "Lister mes marques dans Vestaloom"; a brand token is left for the caller.
    QString spoken = phrase;
    return spoken.replace(applicationNameToken, QStringLiteral("Vestaloom"));
}

void VestaloomShortcuts::updateAppShortcutParameters()
{
}
