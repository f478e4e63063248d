// Tests of the demonstration-data marker: the flag, the exact note in any language, and the known forms.
#include "model/SampleDataMarker.h"
#include "support/StoreFixture.h"

#include <QTranslator>

namespace
{

// A string table that translates the marker only.
class MarkerTable : public QTranslator
{
public:
    explicit MarkerTable(QString translation)
        : m_translation(std::move(translation))
    {
    }
    // A plain QTranslator with nothing loaded reports itself empty. This one answers from a
    // member, so it has to say that it has content.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // Both the context and the source text must match. The source arrives as UTF-8 bytes and
        // is decoded before the accented comparison.
        if (QByteArray(context) == "VestaloomCore"
            && QString::fromUtf8(sourceText) == QStringLiteral("Donnée de démonstration"))
            return m_translation;
        // A null string is how a QTranslator says that it has no translation.
        return {};
    }

private:
    QString m_translation;
};

class SampleDataMarkerTest : public StoreFixture
{
};

TEST_F(SampleDataMarkerTest, TellsDemonstrationItemsByFlagOrExactNote)
{
    const QString marker = QStringLiteral("Donnée de démonstration");
    struct Case {
        const char* name;
        bool flag;
        std::optional<QString> notes;
        bool expected;
    };
    // Either sign is enough: the flag counts whatever the notes say, and the notes count without
    // the flag only when they are the whole marker. An é written as e plus a combining accent is
    // still the same text, but another case, an added space or a full stop is not.
    const Case cases[] = {
        { "the flag with any notes", true, QStringLiteral("Ma perceuse"), true },
        { "the flag without notes", true, std::nullopt, true },
        { "the exact marker", false, marker, true },
        { "the marker with a decomposed é", false, marker.normalized(QString::NormalizationForm_D), true },
        { "the marker followed by a full stop", false, marker + QLatin1Char('.'), false },
        { "the marker followed by other text", false, marker + QStringLiteral(" ajoutée"), false },
        { "the marker in other capitals", false, QStringLiteral("donnée de démonstration"), false },
        { "the marker with a trailing space", false, marker + QLatin1Char(' '), false },
        { "empty notes", false, QString(), false },
        { "absent notes", false, std::nullopt, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarrantyItem* item = makeItem(QStringLiteral("Appareil"), now);
        item->setIsSampleData(c.flag);
        item->setNotes(c.notes);
        EXPECT_EQ(SampleDataMarker::estDuJeu(*item), c.expected);
        // A matching note must not switch the flag on. In the third case the answer is true while
        // the stored flag remains false.
        EXPECT_EQ(item->isSampleData(), c.flag) << "the test only reads";
    }
}

TEST_F(SampleDataMarkerTest, KnownFormsHoldTheMarkerAndEveryTranslation)
{
    const MarkerTable english(QStringLiteral("Demo data"));
    const MarkerTable german(QStringLiteral("Demodaten"));
    // A null translation stands for a language that lacks the marker.
    const MarkerTable untranslated { QString() };
    const QSet<QString> values = SampleDataMarker::valeursConnues({ &english, &german, &untranslated });
    // Three tables and the source text give three values, not four: the table without a
    // translation adds no empty entry. An empty entry would be a known form that matches blank
    // notes.
    EXPECT_EQ(values,
        (QSet<QString> {
            QStringLiteral("Donnée de démonstration"), QStringLiteral("Demo data"), QStringLiteral("Demodaten") }));
    // With no tables passed, the source text is still among the known forms.
    EXPECT_TRUE(SampleDataMarker::valeursConnues().contains(QStringLiteral("Donnée de démonstration")));
}

TEST_F(SampleDataMarkerTest, NoteIsTheFrenchMarkerUnderAFrenchLocale)
{
    // The test installs no translator itself, and the expected note is the same French text that
    // MarkerTable uses as its source key.
    EXPECT_EQ(SampleDataMarker::note(), QStringLiteral("Donnée de démonstration"));
}

} // namespace
