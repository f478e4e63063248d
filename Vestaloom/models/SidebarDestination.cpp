/*
 * Converts a sidebar choice to its storage key and back, and to its title, through one table
 * indexed by Kind. Both directions read the same rows, so a fixed key that is written is also
 * recognised; a category is handled apart because its key carries its id.
 */
#include "models/SidebarDestination.h"

#include "models/AppText.h"
#include "text/TextKit.h"

#include <array>

namespace
{
struct FixedCase {
    const char* key;
    const char* title;
};

// Indexed by Kind, category last.
constexpr std::array<FixedCase, 21> cases { {
    { "all", "Tous les matériels" },
    { "expiring", "Expire bientôt" },
    { "expired", "Expirés" },
    { "renewal", "À renouveler" },
    { "retired", "Sortis du parc" },
    { "dashboard", "Accueil" },
    { "vulnerabilities", "Points de vulnérabilité" },
    { "timeline", "Échéancier" },
    { "repairs", "Réparations" },
    { "budget", "Budget et valeur" },
    { "search", "Rechercher" },
    { "manufacturers", "Fabricants & SAV" },
    { "brands", "Marques" },
    { "vendors", "Vendeurs" },
    { "buyers", "Acheteurs" },
    { "tags", "Tags" },
    { "warranty-extensions", "Contrats de garantie" },
    { "warranties", "Garanties" },
    { "categories-management", "Catégories" },
    { "livret", "Livret" },
    { "category-", "Catégorie" },
} };

const QLatin1String categoryPrefix("category-");
} // namespace

QString SidebarDestination::storageKey() const
{
    if (m_kind == Kind::category)
        return categoryPrefix + TextKit::uuidText(m_categoryId);
    return QLatin1String(cases[size_t(m_kind)].key);
}

std::optional<SidebarDestination> SidebarDestination::fromStorageKey(const QString& key)
{
    for (const SidebarDestination& d : fixedDestinations())
        if (key == QLatin1String(cases[size_t(d.kind())].key))
            return d;
    // The key "categories-management" does not begin with "category-", so a fixed screen is never
    // taken for a category. A prefix followed by something that is not a UUID gives no
    // destination.
    if (key.startsWith(categoryPrefix))
        if (const auto id = TextKit::parseUuid(QStringView(key).mid(categoryPrefix.size())))
            return category(*id);
    return std::nullopt;
}

QString SidebarDestination::title() const
{
    return ModelsText::appText(cases[size_t(m_kind)].title);
}

const QList<SidebarDestination>& SidebarDestination::fixedDestinations()
{
    static const QList<SidebarDestination> all = [] {
        QList<SidebarDestination> list;
        // Relies on the fixed kinds being contiguous, 0 to 19. A new one belongs before category,
        // with its table row at the same position.
        for (int k = int(Kind::all); k <= int(Kind::livret); ++k)
            list.append(SidebarDestination(Kind(k)));
        return list;
    }();
    return all;
}
