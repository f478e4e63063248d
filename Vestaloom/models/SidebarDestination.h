// What the sidebar of a main window has chosen: one of twenty fixed screens, or one category.
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

class SidebarDestination
{
public:
    // Declaration order of the fixed cases is the order of fixedDestinations(); category last.
    enum class Kind {
        all,
        expiring,
        expired,
        renewal,
        retired,
        dashboard,
        vulnerabilities,
        timeline,
        repairs,
        budget,
        search,
        manufacturers,
        brands,
        vendors,
        buyers,
        tags,
        warrantyExtensions,
        warranties,
        categoriesManagement,
        livret,
        category,
    };

    SidebarDestination(Kind kind = Kind::all)
        : m_kind(kind)
    {
    }
    static SidebarDestination category(const QUuid& id) { return SidebarDestination(Kind::category, id); }

    Kind kind() const { return m_kind; }
    // The category's id for a category destination; the null UUID otherwise.
    QUuid categoryId() const { return m_categoryId; }

    // "all" … "livret", "category-" + the UUID's upper-case text.
    QString storageKey() const;
    // Exact (case-sensitive) fixed identifiers, or "category-" followed by a UUID in either case.
    static std::optional<SidebarDestination> fromStorageKey(const QString& key);
    // The French title from the application's string table ("Catégorie" for every category).
    QString title() const;

    // The twenty destinations without a payload, `all` first, `livret` last.
    static const QList<SidebarDestination>& fixedDestinations();

    // A category, all, expiring, expired, renewal or retired: the destinations that list items.
    bool isItemList() const { return m_kind <= Kind::retired || m_kind == Kind::category; }
    bool isDashboard() const { return m_kind >= Kind::dashboard && m_kind <= Kind::budget; }

    friend bool operator==(const SidebarDestination& a, const SidebarDestination& b)
    {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::category || a.m_categoryId == b.m_categoryId);
    }
    friend size_t qHash(const SidebarDestination& d, size_t seed = 0)
    {
        const size_t h = qHash(int(d.m_kind), seed);
        return d.m_kind == Kind::category ? qHash(d.m_categoryId, h) : h;
    }

private:
    SidebarDestination(Kind kind, const QUuid& id)
        : m_kind(kind)
        , m_categoryId(id)
    {
    }

    Kind m_kind;
    QUuid m_categoryId;
};

// An absent destination counts as `all` wherever the list or the toolbar is decided.
inline SidebarDestination orAll(const std::optional<SidebarDestination>& d)
{
    return d.value_or(SidebarDestination::Kind::all);
}
