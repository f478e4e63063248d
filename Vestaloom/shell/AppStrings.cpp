/*
 * Looks texts up by their UTF-8 French source, translating a pattern before filling it.
 */
#include "shell/AppStrings.h"

#include "i18n/Localization.h"

QString appText(const char* frenchText)
{
    return Localization::lookup("Vestaloom", QString::fromUtf8(frenchText));
}

QString appText(const char* frenchPattern, const QStringList& arguments)
{
    return Localization::format(appText(frenchPattern), arguments);
}
