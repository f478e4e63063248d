// How the application shows the booklet: the main window's destination, the settings' section and
// the invitation card of the welcome tour.
#pragma once

#include "LivretInvitation.h"
#include "LivretView.h"

#include <QString>

// A template so the booklet needs nothing of the application's headers: the application's
// screen factories instantiate it. Neither the destination nor the section shows a close button;
// the invitation's sheet does.
template <typename Factories> void registerLivretScreens(Factories& factories)
{
    factories.booklet = [](auto&, QWidget* parent) -> QWidget* { return new LivretView(false, parent); };
    factories.contentColumns.insert(QStringLiteral("livret"),
        [](auto&, QWidget* parent, auto*) -> QWidget* { return new LivretView(false, parent); });
    factories.livretInvitation = [](auto&, QWidget* parent) -> QWidget* { return new LivretInvitation(parent); };
}
