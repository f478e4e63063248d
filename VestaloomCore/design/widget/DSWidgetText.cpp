// The widget's name and description in the desktop's widget gallery.
#include "design/widget/DSWidgetText.h"

#include "base/CoreStrings.h"

QString DSWidgetText::displayName()
{
    return L("Expirent bientôt");
}

QString DSWidgetText::summary()
{
    return L("Les garanties qui arrivent à échéance, sans ouvrir l’app.");
}
