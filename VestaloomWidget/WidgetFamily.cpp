// The widget's sizes, chosen at launch.
#include "WidgetFamily.h"

WidgetFamily WidgetFamilies::parse(const QString& text)
{
    // Trimmed and lower-cased, so " Large " is read as large.
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("small"))
        return WidgetFamily::small;
    if (name == QLatin1String("large"))
        return WidgetFamily::large;
    // "extralarge" ends here too: no text gives the extra-large family.
    return WidgetFamily::medium;
}

int WidgetFamilies::listLimit(WidgetFamily family)
{
    return family == WidgetFamily::large || family == WidgetFamily::extraLarge ? 5 : 3;
}

QSize WidgetFamilies::size(WidgetFamily family)
{
    // No default label, so a compiler can warn when a new family has no size.
    switch (family) {
    case WidgetFamily::small:
        return { 170, 170 };
    case WidgetFamily::medium:
        return { 364, 170 };
    case WidgetFamily::large:
        return { 364, 382 };
    case WidgetFamily::extraLarge:
        return { 756, 382 };
    }
    // Reached only by a value outside the enumeration.
    return { 364, 170 };
}
