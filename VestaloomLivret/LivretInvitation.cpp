// A card that invites the reader to open the booklet.
#include "LivretInvitation.h"

#include "LivretIdentifiers.h"
#include "LivretRepository.h"
#include "LivretView.h"
#include "base/CoreStrings.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSSymbol.h"
#include "design/DSText.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace ids = LivretIdentifiers;

// Builds the card from the repository's answer for the default locale, taken once in the
// constructor: with no first page the card hides itself and gets no children. Otherwise a click on
// the button reaches ouvrir(), which builds the sheet around a fresh view, and the sheet's
// finished signal brings the state back through setMontreLivret(). The repository is held by
// reference, so it must outlive the card and its sheets.
LivretInvitation::LivretInvitation(QWidget* parent)
    : LivretInvitation(LivretRepository::standard(), parent)
{
}

LivretInvitation::LivretInvitation(const LivretRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
{
    setObjectName(ids::invitation);
    const QLocale locale;
    // accueil() has already tried the fallbacks. It is still empty when, say, only German pages
    // exist and the reader is English: neither "en" nor the French fallback has a first page.
    if (!repository.accueil(locale)) {
        setVisible(false);
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* open = new QPushButton(L("Ouvrir le livret"), this);
    open->setObjectName(ids::invitationOpen);
    open->setAccessibleName(open->text());
    open->setFont(DSFont::rowTitle());
    open->setIcon(DSSymbol::pixmap(QStringLiteral("book.pages"), 18, dsInk(), devicePixelRatioF()));
    open->setIconSize({ 18, 18 });
    open->setDefault(true);
    open->setMinimumHeight(36);
    open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(open, &QPushButton::clicked, this, &LivretInvitation::ouvrir);
    layout->addWidget(open);

    auto* line
        = new DSText(repository.estDansLaLangueDuLecteur(locale) ? L("Déjà dans l’application, lisible hors connexion.")
                                                                 : L("Disponible en français pour l’instant."),
            &DSFont::rowSubtitle, &dsInkSecondary, this);
    line->setObjectName(ids::invitationLine);
    line->setAlignment(Qt::AlignHCenter);
    line->setWordWrap(true);
    layout->addWidget(line);
}

void LivretInvitation::ouvrir()
{
    // m_sheet goes back to null when the closed dialog is deleted, so one sheet exists at a time
    // and a later click builds a new one.
    if (m_sheet)
        return;
    auto* sheet = new QDialog(window());
    sheet->setObjectName(ids::sheet);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(L("Livret"));
    sheet->resize(720, 640);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // A new view each time: the booklet opens again on its first page.
    auto* view = new LivretView(true, m_repository, sheet);
    layout->addWidget(view);
    connect(view, &LivretView::fermer, sheet, &QDialog::reject);
    connect(sheet, &QDialog::finished, this, [this] { setMontreLivret(false); });
    // Set before the signal, so a slot of montreLivretChanged already finds the dialog through
    // sheet().
    m_sheet = sheet;
    setMontreLivret(true);
    sheet->open();
}

void LivretInvitation::setMontreLivret(bool value)
{
    if (m_montreLivret == value)
        return;
    m_montreLivret = value;
    emit montreLivretChanged(value);
}
