// Object names of the booklet's view and invitation, shared by the screens and their tests.
#pragma once

#include <QLatin1String>

namespace LivretIdentifiers
{
inline constexpr QLatin1String view { "vestaloom.livret" };
inline constexpr QLatin1String title { "vestaloom.livret.title" };
inline constexpr QLatin1String close { "vestaloom.livret.close" };
inline constexpr QLatin1String web { "vestaloom.livret.web" };
inline constexpr QLatin1String progress { "vestaloom.livret.progress" };
inline constexpr QLatin1String unavailable { "vestaloom.livret.unavailable" };
inline constexpr QLatin1String invitation { "vestaloom.livret.invitation" };
inline constexpr QLatin1String invitationOpen { "vestaloom.livret.invitation.open" };
inline constexpr QLatin1String invitationLine { "vestaloom.livret.invitation.line" };
inline constexpr QLatin1String sheet { "vestaloom.livret.sheet" };
} // namespace LivretIdentifiers
