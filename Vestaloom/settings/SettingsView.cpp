/*
 * Lays out the settings content as a splitter, with a sidebar of sections beside a column that
 * holds a title above one pane. A click on a row only sets the selection in SettingsModel; the
 * model's selectionChanged then leads to showSelection, which checks the matching row, refreshes
 * the title and swaps the pane. groupsChanged takes another path, through rebuildSidebar, which
 * replaces headers and rows but leaves the pane alone. Both find a row in the button group by its
 * section's integer value, so the sidebar is filled before the first showSelection.
 */
#include "settings/SettingsView.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "design/DSText.h"
#include "settings/SettingsIdentifiers.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsPanes.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/ScreenBackground.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace
{
QFont groupHeaderFont()
{
    return DSFont::style(DSTextStyle::subheadline, QFont::DemiBold);
}

// The symbol is tinted like the sidebar's label style, and again when the palette or the
// selection changes.
class SidebarRow : public QPushButton
{
public:
    // QPushButton reads a single ampersand as a mnemonic mark, so each one is doubled: "A & B" is
    // passed as "A && B" and shows as "A & B".
    SidebarRow(const QString& symbol, const QString& title, QWidget* parent)
        : QPushButton(QString(title).replace(u'&', QStringLiteral("&&")), parent)
        , m_symbol(symbol)
    {
        connect(this, &QPushButton::toggled, this, &SidebarRow::tint);
        tint();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // The base class goes first, so the button has handled the new palette before the icon is
        // drawn from it.
        QPushButton::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            tint();
    }

private:
    void tint()
    {
        // The colour is baked into the pixmap, which is why each change of state needs a new one.
        setIcon(DSSymbol::pixmap(m_symbol, 16, dsSidebarIconColor(isChecked(), palette()), devicePixelRatioF()));
    }
    QString m_symbol;
};

QPushButton* sidebarRow(SettingsSection section, QWidget* parent)
{
    auto* row = new SidebarRow(SettingsSections::symbol(section), SettingsSections::title(section), parent);
    row->setObjectName(SettingsSections::identifier(section));
    // The plain title, since the button's own text may hold doubled ampersands.
    row->setAccessibleName(SettingsSections::title(section));
    row->setCheckable(true);
    row->setFlat(true);
    row->setFont(DSFont::sidebarItem());
    row->setMinimumHeight(30);
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; border: none; "
                                      "border-radius: 6px; }"
                                      "QPushButton:checked { background: palette(highlight); "
                                      "color: palette(highlighted-text); }"));
    return row;
}
} // namespace

// The initialisers rely on the members' declaration order: m_sidebar has to exist before its
// layout. services.tipJar is dereferenced here, so it must be set.
SettingsView::SettingsView(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_model(new SettingsModel(*services.tipJar, this))
    , m_sidebar(new QWidget(this))
    , m_sidebarLayout(new QVBoxLayout(m_sidebar))
    , m_rows(new QButtonGroup(this))
{
    setObjectName(SettingsIds::view);
    setMinimumSize(720, 480);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    layout->addWidget(split);

    m_sidebar->setObjectName(SettingsIds::sidebar);
    m_sidebar->setMinimumWidth(190);
    m_sidebar->setMaximumWidth(280);
    m_sidebarLayout->setContentsMargins(10, 12, 10, 12);
    m_sidebarLayout->setSpacing(2);
    dsSelectionTint(m_sidebar);
    split->addWidget(m_sidebar);

    auto* detail = new QWidget(split);
    detail->setObjectName(SettingsIds::detail);
    followScreenBackground(detail);
    m_detailLayout = new QVBoxLayout(detail);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    m_detailLayout->setSpacing(0);
    m_title = new DSText(QString(), &DSFont::screenTitle, &dsInk, detail);
    m_title->setObjectName(SettingsIds::detailTitle);
    m_title->setContentsMargins(20, 16, 20, 0);
    m_detailLayout->addWidget(m_title);
    split->addWidget(detail);
    // Extra width goes to the detail column; the two starting sizes add up to 900, the width of
    // sizeHint().
    split->setStretchFactor(1, 1);
    split->setSizes({ 215, 685 });

    m_rows->setExclusive(true);
    // idClicked fires for the user's clicks and not for setChecked(), so checking a row from code
    // does not come back here as a new selection.
    connect(m_rows, &QButtonGroup::idClicked, this, [this](int id) { m_model->setSelection(SettingsSection(id)); });
    connect(m_model, &SettingsModel::groupsChanged, this, &SettingsView::rebuildSidebar);
    connect(m_model, &SettingsModel::selectionChanged, this, &SettingsView::showSelection);
    // The signals only report later changes, so the first state is drawn by hand, rows before
    // selection.
    rebuildSidebar();
    showSelection();
}

void SettingsView::rebuildSidebar()
{
    // Old rows outlive this call until the event loop deletes them, so they leave the group now;
    // otherwise button(id) could still find one. buttons() returns a copy, which makes removal
    // inside the loop sound.
    for (QAbstractButton* row : m_rows->buttons())
        m_rows->removeButton(row);
    // Later, not now: a row may be the sender of the click that led here.
    while (QLayoutItem* item = m_sidebarLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the item, and deleting it does not delete its widget. The closing
        // stretch is an item with no widget.
        delete item;
    }
    for (SettingsGroup group : m_model->visibleGroups()) {
        auto* header = new DSText(SettingsGroups::title(group), &groupHeaderFont, &dsInkSecondary, m_sidebar);
        header->setObjectName(QStringLiteral("vestaloom.settings.group.") + SettingsGroups::rawValue(group));
        // The first header meets an empty layout and gets no top margin; later ones get 12 to set
        // their group apart.
        header->setContentsMargins(8, m_sidebarLayout->count() ? 12 : 0, 0, 2);
        m_sidebarLayout->addWidget(header);
        for (SettingsSection section : SettingsGroups::sections(group)) {
            QPushButton* row = sidebarRow(section, m_sidebar);
            // The id is the enumerator's value, for example 2 for tour, and the click handler
            // casts it back.
            m_rows->addButton(row, int(section));
            m_sidebarLayout->addWidget(row);
        }
    }
    m_sidebarLayout->addStretch(1);
    if (m_model->selection())
        if (QAbstractButton* row = m_rows->button(int(*m_model->selection())))
            row->setChecked(true);
}

void SettingsView::showSelection()
{
    if (m_model->selection()) {
        if (QAbstractButton* row = m_rows->button(int(*m_model->selection())))
            row->setChecked(true);
    } else if (QAbstractButton* checked = m_rows->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for that one step.
        m_rows->setExclusive(false);
        checked->setChecked(false);
        m_rows->setExclusive(true);
    }
    m_title->setText(m_model->detailTitle());
    // Unlike selection(), this is a section even when nothing is selected, so the column has a
    // pane to show.
    const SettingsSection section = m_model->shownSection();
    // The booklet carries its own title bar, which stands in for the column's.
    m_title->setVisible(section != SettingsSection::livret);
    // Keeps the current pane, with its state, when the section is unchanged. m_paneSection starts
    // empty, so the first call builds a pane.
    if (m_paneSection == section)
        return;
    if (m_pane) {
        // Hidden at once, because deletion waits for the event loop and both panes would share the
        // column until then.
        m_pane->hide();
        m_pane->deleteLater();
    }
    m_pane = makePane(section);
    m_paneSection = section;
    m_detailLayout->addWidget(m_pane, 1);
}

QWidget* SettingsView::makePane(SettingsSection section)
{
    return SettingsPanes::make(section, m_services, this);
}
