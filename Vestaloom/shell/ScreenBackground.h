// The design system's screen background, kept in step with the application's palette.
#pragma once

class QWidget;

// dsScreenBackground() sets the colour of the palette it sees; this applies it again whenever
// the application's palette changes (light to dark), so the colour is never a stale one.
void followScreenBackground(QWidget* widget);
