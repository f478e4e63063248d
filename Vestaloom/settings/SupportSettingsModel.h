// The support pane without its widgets: loading the tips, buying one, and the texts that follow.
#pragma once

#include "plans/Tip.h"

#include <QFuture>
#include <QObject>
#include <optional>

class TipJar;

// Loads the offers each time the pane comes on screen and buys the chosen tip. A thanked
// purchase sets thankedTip (the thank-you sheet shows while it holds a tip); a pending or failed
// one is announced; a cancelled one, or a purchase refused because another runs, does nothing.
class SupportSettingsModel : public QObject
{
    Q_OBJECT
public:
    explicit SupportSettingsModel(TipJar& tipJar, QObject* parent = nullptr);

    TipJar& tipJar() const { return m_tipJar; }
    const std::optional<Tip>& thankedTip() const { return m_thankedTip; }
    void setThankedTip(const std::optional<Tip>& tip);

    void appeared();
    void disappeared();
    void give(Tip tip);

    QString footer() const;
    // The footer for an outcome and whether the user has tipped.
    static QString footerText(const std::optional<TipOutcome>& outcome, bool hasTipped);
    // "vestaloom.tip." followed by the last non-empty dot-separated part of the product identifier.
    static QString tipIdentifier(const QString& productIdentifier);

signals:
    void thankedTipChanged();
    void footerChanged();
    // A spoken announcement; Qt 6.4 has no announcement event, so the view has nothing to send.
    void announced(const QString& text);

private:
    TipJar& m_tipJar;
    std::optional<Tip> m_thankedTip;
    QFuture<void> m_loading;
};
