// A card that invites the reader to open the booklet, for the onboarding tour.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

class LivretRepository;

// A prominent "Ouvrir le livret" button and one line saying whether the booklet speaks the
// reader's language. The button opens a new LivretView, with its "Fermer" button, in a
// window-modal sheet; closing the sheet either way clears montreLivret(). When the booklet has
// no page for the reader the card stays hidden and takes no space.
class LivretInvitation : public QWidget
{
    Q_OBJECT
public:
    explicit LivretInvitation(QWidget* parent = nullptr);
    explicit LivretInvitation(const LivretRepository& repository, QWidget* parent = nullptr);

    bool montreLivret() const { return m_montreLivret; }
    QDialog* sheet() const { return m_sheet; }

signals:
    void montreLivretChanged(bool montreLivret);

private:
    void ouvrir();
    void setMontreLivret(bool value);

    const LivretRepository& m_repository;
    bool m_montreLivret = false;
    QPointer<QDialog> m_sheet;
};
