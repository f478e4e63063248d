/*
 * Switches between a welcome page and the main page according to the stored "tourCompleted" value.
 * The button only writes that value; the page follows from the valueChanged signal, so a change
 * reported from elsewhere switches it too.
 */
#include "shell/DefaultRootView.h"

#include "defaults/UserDefaults.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/EmptyStateView.h"

#include <QPushButton>
#include <QVBoxLayout>

DefaultRootView::DefaultRootView(AppServices& services, QWidget* parent)
    : QStackedWidget(parent)
    , m_services(services)
    , m_onboarding(new QWidget(this))
    , m_main(new EmptyStateView(appText("Tous les matériels"), QString(), QString(), this))
{
    m_onboarding->setObjectName(QStringLiteral("vestaloom.root.onboarding"));
    auto* layout = new QVBoxLayout(m_onboarding);
    layout->addWidget(new EmptyStateView(appText("Bienvenue dans Vestaloom"), QString(), QString(), m_onboarding), 1);
    auto* start = new QPushButton(appText("Commencer"), m_onboarding);
    start->setObjectName(QStringLiteral("vestaloom.root.onboarding.start"));
    layout->addWidget(start, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    connect(start, &QPushButton::clicked, this,
        [this] { m_services.defaults->set(QStringLiteral("tourCompleted"), true); });

    // Replaces the object name that EmptyStateView gave itself in its constructor.
    m_main->setObjectName(QStringLiteral("vestaloom.root.main"));
    addWidget(m_onboarding);
    addWidget(m_main);
    connect(m_services.defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String("tourCompleted"))
            showCurrentPage();
    });
    // A value stored before this view existed sends it no signal, so the first page is chosen
    // here.
    showCurrentPage();
}

void DefaultRootView::showCurrentPage()
{
    // An absent value counts as false: the welcome page comes first.
    const bool completed = m_services.defaults->boolValue(QStringLiteral("tourCompleted")).value_or(false);
    setCurrentWidget(completed ? m_main : m_onboarding);
}
