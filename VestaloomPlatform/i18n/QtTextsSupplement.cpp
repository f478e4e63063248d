#include "i18n/QtTextsSupplement.h"

#include <cstring>

namespace
{
struct Entry {
    const char* context;
    const char* source;
    const char* french;
};

// By context and source text: Qt's variants of one text (a comment per platform) read the same.
constexpr Entry entries[] = {
    // The type of a folder in the file dialogs' "Type" column.
    { "QAbstractFileIconProvider", "Folder", "Dossier" },
};
} // namespace

QString QtTextsSupplement::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return {};
    for (const Entry& entry : entries)
        if (std::strcmp(context, entry.context) == 0 && std::strcmp(sourceText, entry.source) == 0)
            return QString::fromUtf8(entry.french);
    return {};
}
