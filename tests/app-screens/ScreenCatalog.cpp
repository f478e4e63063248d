/*
 * Holds the registered screens in a function-local list, so registrations made during static
 * initialisation find it already built, whichever source file runs first.
 */
#include "app-screens/ScreenCatalog.h"

namespace ScreenCatalog
{

namespace
{

QList<Screen>& screens()
{
    static QList<Screen> list;
    return list;
}

} // namespace

bool add(Screen screen)
{
    screens().append(std::move(screen));
    return true;
}

const QList<Screen>& all()
{
    return screens();
}

} // namespace ScreenCatalog
