// QtTextsSupplement: the program's own catalogue of texts that Qt draws and its French catalogue lacks.
#pragma once

#include <QTranslator>

// Installed after Qt's catalogue, so that it is asked first; it answers only the texts Qt's
// own French catalogue leaves in English (the file dialogs' "Folder" among them) and leaves
// every other text to the catalogues installed before it.
class QtTextsSupplement : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(
        const char* context, const char* sourceText, const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};
