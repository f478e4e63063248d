// Object names of the design system's panels, shared by the panels and their tests.
#pragma once

#include <QLatin1String>

namespace DSPanelIdentifiers
{
// Onboarding tour.
inline constexpr QLatin1String tourPrevious { "vestaloom.tour.previous" };
// These are compile-time constants with one definition shared by the whole program, so they can be
// used during static initialisation too.
inline constexpr QLatin1String tourNext { "vestaloom.tour.next" };
inline constexpr QLatin1String tourSkip { "vestaloom.tour.skip" };
inline constexpr QLatin1String tourCounter { "vestaloom.tour.counter" };
inline constexpr QLatin1String tourProgress { "vestaloom.tour.progress" };
inline constexpr QLatin1String tourChapter { "vestaloom.tour.chapter" };
inline constexpr QLatin1String tourTitle { "vestaloom.tour.title" };
inline constexpr QLatin1String tourParagraph { "vestaloom.tour.paragraph" };
inline constexpr QLatin1String tourInvitation { "vestaloom.tour.invitation" };
// Storage fall-back notice.
inline constexpr QLatin1String storageFallbackNotice { "vestaloom.notice.storage-fallback" };
// Global search results.
inline constexpr QLatin1String searchResults { "vestaloom.search.results" };
// Set on the header of each group, so a list holds as many widgets of this name as it has groups;
// findChild returns just one of them.
inline constexpr QLatin1String searchSection { "vestaloom.search.section" };
// Shared by the hit buttons of every group: the name alone does not tell which group a button
// belongs to.
inline constexpr QLatin1String searchHit { "vestaloom.search.hit" };
// Exists only for a group that matched more records than it holds, so not finding it is a normal
// result.
inline constexpr QLatin1String searchMore { "vestaloom.search.more" };
// Names the placeholder widget itself, which exists even when it shows no message.
inline constexpr QLatin1String searchPlaceholder { "vestaloom.search.placeholder" };
// Small panels.
inline constexpr QLatin1String detailBack { "vestaloom.detail.back" };
// Carried by each cell of a legend. The cells are destroyed and recreated when the legend is
// rebuilt, so a pointer found earlier must not be kept.
inline constexpr QLatin1String legendCell { "vestaloom.legend.cell" };
inline constexpr QLatin1String verdictRecommendation { "vestaloom.verdict.recommendation" };
// One label per reason; a verdict without reasons has none.
inline constexpr QLatin1String verdictReason { "vestaloom.verdict.reason" };
// Synchronisation diagnostics.
inline constexpr QLatin1String diagnose { "vestaloom.settings.cloudkit.diagnose" };
inline constexpr QLatin1String diagnosticsCopy { "vestaloom.settings.cloudkit.copy" };
inline constexpr QLatin1String diagnosticsIntro { "vestaloom.settings.cloudkit.intro" };
inline constexpr QLatin1String diagnosticsAccount { "vestaloom.settings.cloudkit.account" };
// Starts with the whole of diagnosticsAccount, so names must be compared in full: a prefix test
// for the account would match this one as well.
inline constexpr QLatin1String diagnosticsAccountError { "vestaloom.settings.cloudkit.account-error" };
inline constexpr QLatin1String diagnosticsContainer { "vestaloom.settings.cloudkit.container" };
inline constexpr QLatin1String diagnosticsSchema { "vestaloom.settings.cloudkit.schema" };
inline constexpr QLatin1String diagnosticsLastTransfer { "vestaloom.settings.cloudkit.last-transfer" };
inline constexpr QLatin1String diagnosticsVerdict { "vestaloom.settings.cloudkit.verdict" };
// Tip thanks.
inline constexpr QLatin1String tipThanks { "vestaloom.tip.thanks" };
// Extends the panel's own name, as does the title below; a prefix test for tipThanks matches all
// three.
inline constexpr QLatin1String tipThanksClose { "vestaloom.tip.thanks.close" };
inline constexpr QLatin1String tipThanksTitle { "vestaloom.tip.thanks.title" };
// CSV import guide and preview.
inline constexpr QLatin1String csvGuideClose { "vestaloom.csv.guide.close" };
inline constexpr QLatin1String csvGuideRules { "vestaloom.csv.guide.rules" };
inline constexpr QLatin1String csvGuideColumns { "vestaloom.csv.guide.columns" };
// Differs from the constant above by its last letter only, and is a prefix of it.
inline constexpr QLatin1String csvGuideColumn { "vestaloom.csv.guide.column" };
inline constexpr QLatin1String csvGuideSaveTemplate { "vestaloom.csv.guide.save-template" };
inline constexpr QLatin1String csvGuideChooseFile { "vestaloom.csv.guide.choose-file" };
// This name and the next sit directly under "vestaloom.csv.", so a filter on
// "vestaloom.csv.preview." finds the summary and the names after it but not these two.
inline constexpr QLatin1String csvConfirm { "vestaloom.csv.confirm" };
inline constexpr QLatin1String csvCancel { "vestaloom.csv.cancel" };
inline constexpr QLatin1String csvSummary { "vestaloom.csv.preview.summary" };
inline constexpr QLatin1String csvWillCreate { "vestaloom.csv.preview.will-create" };
inline constexpr QLatin1String csvSkipRow { "vestaloom.csv.preview.skip" };
inline constexpr QLatin1String csvNothingFooter { "vestaloom.csv.preview.nothing" };
inline constexpr QLatin1String csvReferentials { "vestaloom.csv.preview.referentials" };
inline constexpr QLatin1String csvReferentialGroup { "vestaloom.csv.preview.group" };
} // namespace DSPanelIdentifiers
