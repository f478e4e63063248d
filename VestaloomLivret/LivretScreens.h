// How the application shows the booklet: the main window's destination and the settings' section.
#pragma once

#include "LivretView.h"

#include <QString>

// A template so the booklet needs nothing of the application's headers: the application's
// screen factories instantiate it. Neither place shows a close button.
template <typename Factories> void registerLivretScreens(Factories& factories)
{
    factories.booklet = [](auto&, QWidget* parent) -> QWidget* { return new LivretView(false, parent); };
    factories.contentColumns.insert(QStringLiteral("livret"),
        [](auto&, QWidget* parent, auto*) -> QWidget* { return new LivretView(false, parent); });
}
