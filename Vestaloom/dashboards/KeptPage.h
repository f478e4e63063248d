// KeptPage: a window's screen built once and shown again at each visit, in a host that the window
// makes and deletes with every change of destination.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class MainWindowState;

// A page the window keeps between visits. While parked (no host shows it) it leaves its figures as
// they are; taken out again, it brings them up to date and looks as if made afresh.
class KeptPage
{
public:
    virtual ~KeptPage() = default;
    virtual void setParked(bool parked) = 0;
};

// Shows the window's page of `key`, made by `make` at the first visit. Deleted, the host parks the
// page beside itself (under the same parent, hidden) until the next host takes it; the page goes
// with the window's state, or with its host when the state has gone first.
class KeptPageHost : public QWidget
{
    Q_OBJECT
public:
    // `make` returns a new page: a QWidget that is a KeptPage.
    template <class MakePage>
    static KeptPageHost* show(MainWindowState& state, const QString& key, QWidget* parent, MakePage make)
    {
        return new KeptPageHost(state, key, parent, [make]() -> std::pair<QWidget*, KeptPage*> {
            auto* page = make();
            return { page, page };
        });
    }
    ~KeptPageHost() override;

    // Makes the window's page of `key` ahead of its first visit, parked under `parent`, unless it
    // is made already.
    template <class MakePage>
    static void prepare(MainWindowState& state, const QString& key, QWidget* parent, MakePage make)
    {
        keep(state, key, parent, [make]() -> std::pair<QWidget*, KeptPage*> {
            auto* page = make();
            return { page, page };
        });
    }

    QWidget* page() const { return m_page; }

protected:
    // The window may keep the host out of sight (behind a list it shows) rather than delete it.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool holdsPage() const;
    using Make = std::function<std::pair<QWidget*, KeptPage*>()>;
    KeptPageHost(MainWindowState& state, const QString& key, QWidget* parent, const Make& make);
    // The state's keeper of `key`, with its page made when there is none (parked under `parent`).
    static QObject* keep(MainWindowState& state, const QString& key, QWidget* parent, const Make& make);

    QPointer<QObject> m_keeper;
    QPointer<QWidget> m_page;
    KeptPage* m_kept = nullptr;
};
