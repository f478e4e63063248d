// The design system shared by the application and the widget: everything a screen draws with.
//
// Tokens (functions of the current palette and application font, never cached):
//   DSColor.h    dsBackground() … dsSelection(), the four status colours, DSChartPalette,
//                dsColor(WarrantyStatus) / dsTone(WarrantyStatus) / dsColor(InsightSeverity)
//   DSFont.h     DSTextStyle and DSFont::style(), DSFont::screenTitle() … DSFont::button()
//   DSMetrics.h  DSSpacing, DSFieldWidth, DSRadius, DSElevation
//   DSSymbol.h   symbol names → Breeze icons (bundled fallbacks), tinted glyphs
// Components:
//   DSText (a plain-text label in a token font and colour), DSSymbolView, DSTag, DSEyebrow,
//   DSSectionTitle, DSOutlineButton, DSToggleButton, DSRoundIconButton, DSReferenceRow, DSFigure, DSCard,
//   DSPlate, DSPanelGroupBox, DSRule; DSModifiers.h (dsSemantic, dsScreenBackground,
//   dsSelectionTint, accessibilityChartFilters, the label styles' icon colours).
#pragma once

#include "design/DSColor.h"
#include "design/DSContainers.h"
#include "design/DSEyebrow.h"
#include "design/DSFigure.h"
#include "design/DSFont.h"
#include "design/DSMetrics.h"
#include "design/DSModifiers.h"
#include "design/DSOutlineButton.h"
#include "design/DSReferenceRow.h"
#include "design/DSRoundIconButton.h"
#include "design/DSSymbol.h"
#include "design/DSSymbolView.h"
#include "design/DSTag.h"
#include "design/DSText.h"
#include "design/DSToggleButton.h"
