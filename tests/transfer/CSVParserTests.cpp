// The CSV vocabulary, template and parser: delimiters, quoting, blank rows, headers, cells, decimals.
#include "transfer/CSVImportService.h"

#include "store/AppError.h"
#include "support/ModelPrinting.h"

#include <gtest/gtest.h>
#include <limits>

using namespace CSVImportService;

namespace
{

// Byte strings written by hand go through parse, whose delimiter, headers and rows are compared
// with literals, or with columns() when the input is the template. The parsed headers then go to
// columnIndexes, and the resulting map is what cell needs, together with a row, to find a value by
// column key; decimal is tried on its own. Bad input surfaces as a thrown AppError, and errorOf
// reduces it to its case so that whole tables of failures can be compared. The tests share no
// state.
QStringList keys()
{
    QStringList out;
    for (const Column& column : columns())
        out.append(column.key);
    return out;
}

// Runs both steps, because a missing column is raised by columnIndexes, while that function sees
// only headers and so cannot report a bad encoding: that must come out of parse.
AppError::Case errorOf(const QByteArray& bytes)
{
    try {
        columnIndexes(parse(bytes).headers);
    } catch (const AppError& error) {
        return error.errorCase();
    }
    // ADD_FAILURE records the failure and carries on, whereas FAIL() returns without a value and
    // would not compile here. The case returned next is one that the table of bad files never
    // expects, so the caller's comparison fails as well.
    ADD_FAILURE() << "no error for " << bytes.toStdString();
    return AppError::Case::databaseUnavailable;
}

} // namespace

TEST(CSVColumns, TemplateIsTheQuotedKeysAndExamples)
{
    // The apostrophe in "Date d’achat" is the typographic one; a header typed with the ASCII
    // apostrophe is not recognised. The tag example holds a comma, which stays inside one cell
    // because the delimiter is ";".
    const QByteArray expected
        = "\"Nom\";\"Catégorie\";\"Marque\";\"Fabricant\";\"Modèle\";\"Numéro de série\";\"Date "
          "d’achat\";\"Expiration\";"
          "\"Statut\";\"Prix\";\"Coût total\";\"Devise\";\"Vendeur\";\"Acheteur\";\"Tags\";\"Réparabilité\";"
          "\"Valeur de remplacement\";\"État\"\n"
          "\"Lave-linge Série 8\";\"Électroménager\";\"Bosch\";\"BSH Hausgeräte\";\"WAX32EH0FF\";\"FD 0412 00817\";"
          "\"2024-03-14\";\"2026-03-14\";\"Valide\";\"899,00\";\"899,00\";\"EUR\";\"Boulanger\";\"Alice Morand\";"
          "\"Maison,Important\";\"Facile\";\"999,00\";\"Actif\"\n";
    EXPECT_EQ(templateFile(), expected);
}

TEST(CSVColumns, TemplateReadsBackAsItsHeadersAndOneExampleRow)
{
    const Parsed parsed = parse(templateFile());
    EXPECT_EQ(parsed.delimiter, QChar(u';'));
    EXPECT_EQ(parsed.headers, keys());
    // Must be an ASSERT: with no row, the rows[0] below would read out of range.
    ASSERT_EQ(parsed.rows.size(), 1);
    QStringList examples;
    for (const Column& column : columns())
        examples.append(column.example);
    EXPECT_EQ(parsed.rows[0], examples);
    // Headers that match the same column share one entry, so 18 entries also prove that no two
    // keys are taken for each other.
    EXPECT_EQ(columnIndexes(parsed.headers).size(), 18);
}

TEST(CSVColumns, OnlyNomIsRequiredAndFiveColumnsHaveNoNote)
{
    QStringList required, withoutNote;
    for (const Column& column : columns()) {
        if (column.isRequired)
            required.append(column.key);
        if (!column.localizedNote())
            withoutNote.append(column.key);
    }
    EXPECT_EQ(required, QStringList { QStringLiteral("Nom") });
    // The list stands in parentheses because the preprocessor would otherwise split the macro's
    // arguments at the commas between the braces.
    EXPECT_EQ(withoutNote,
        (QStringList { QStringLiteral("Nom"), QStringLiteral("Marque"), QStringLiteral("Fabricant"),
            QStringLiteral("Modèle"), QStringLiteral("Vendeur") }));
}

TEST(CSVParser, SplitsRecordsOnEveryLineEndingAndKeepsQuotedOnes)
{
    // Spaces around an unquoted value survive, a line ending inside quotes stays as written, a
    // doubled quote becomes one, and the closing ";" yields an empty second cell.
    const QList<QStringList> expectedRows { { QStringLiteral("Four"), QStringLiteral(" Bosch ") },
        { QStringLiteral("Lave\r\nlinge; \"8\""), QStringLiteral("") } };
    // In order: LF, CRLF without a final line ending, lone CR with a blank line, and a byte-order
    // mark with blank rows. Rows such as ";" or "  ; \t" count as blank, since their cells hold
    // nothing but whitespace.
    const QByteArray files[] = {
        "Nom;Marque\nFour; Bosch \n\"Lave\r\nlinge; \"\"8\"\"\";\n",
        "Nom;Marque\r\nFour; Bosch \r\n\"Lave\r\nlinge; \"\"8\"\"\";",
        "Nom;Marque\rFour; Bosch \r\r\"Lave\r\nlinge; \"\"8\"\"\";\r",
        "\xEF\xBB\xBFNom;Marque\n\n;\n  ; \t\nFour; Bosch \n\"Lave\r\nlinge; \"\"8\"\"\";\n\n",
    };
    for (const QByteArray& file : files) {
        SCOPED_TRACE(file.toStdString());
        const Parsed parsed = parse(file);
        EXPECT_EQ(parsed.headers, (QStringList { QStringLiteral("Nom"), QStringLiteral("Marque") }));
        EXPECT_EQ(parsed.rows, expectedRows);
        EXPECT_EQ(parsed.delimiter, QChar(u';'));
    }
}

TEST(CSVParser, ChoosesTheDelimiterFromTheFirstLine)
{
    struct Case {
        QByteArray bytes;
        QChar delimiter;
        QStringList headers;
    };
    // In the third case two commas beat one semicolon although they are quoted. Splitting then
    // honours the quotes, finds no comma outside them, and joins ";X" to the quoted text as a
    // single header. In the fourth, the comma in the second line has no say.
    const Case cases[] = {
        { "Nom,Marque,Prix\nFour,Bosch,12\n", u',', { "Nom", "Marque", "Prix" } },
        { "Nom,Marque;Prix\nFour\n", u';', { "Nom,Marque", "Prix" } }, // a tie gives ";"
        { "\"Nom,Marque,Prix\";X\nFour\n", u',', { "Nom,Marque,Prix;X" } }, // quoted commas count too
        { "Nom\nFour,Bosch\n", u';', { "Nom" } }, // neither gives ";"
        { " Nom\t;\u00A0Prix \nFour\n", u';', { "Nom", "Prix" } }, // headers trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const Parsed parsed = parse(c.bytes);
        EXPECT_EQ(parsed.delimiter, c.delimiter);
        EXPECT_EQ(parsed.headers, c.headers);
    }
}

TEST(CSVParser, QuotesOpenAnywhereAndAnUnterminatedQuoteRunsToTheEnd)
{
    // Quotes only switch the delimiter and line endings off and on: ab"c;d"e gives abc;de. The
    // quote before "open" never closes, so the last cell swallows the ";" and both newlines,
    // including the final one.
    const Parsed parsed = parse("Nom;Notes\nab\"c;d\"e;f\n\"x\"y;\"open;\nstill\n");
    EXPECT_EQ(parsed.rows,
        (QList<QStringList> { { QStringLiteral("abc;de"), QStringLiteral("f") },
            { QStringLiteral("xy"), QStringLiteral("open;\nstill\n") } }));
}

TEST(CSVParser, RowsKeepTheirLengthAndTheirSpaces)
{
    const Parsed parsed = parse("Nom;Marque;Prix\n  Four  \nA;B;C;D;E\n");
    // parse neither trims the cell nor pads the row to three cells; the trimming seen below is
    // done by cell.
    EXPECT_EQ(parsed.rows[0], QStringList { QStringLiteral("  Four  ") });
    EXPECT_EQ(parsed.rows[1].size(), 5);
    const ColumnIndexes indexes = columnIndexes(parsed.headers);
    EXPECT_EQ(cell(QStringLiteral("Nom"), parsed.rows[0], indexes), QStringLiteral("Four"));
    // Prix has index 2 but this row has a single cell, so cell must check the row's length before
    // reading. A column absent from the headers gives the same empty text.
    EXPECT_EQ(cell(QStringLiteral("Prix"), parsed.rows[0], indexes), QString());
    EXPECT_EQ(cell(QStringLiteral("Modèle"), parsed.rows[1], indexes), QString());
    EXPECT_EQ(cell(QStringLiteral("Prix"), parsed.rows[1], indexes), QStringLiteral("C"));
}

TEST(CSVParser, FailsOnBytesThatAreNotUtf8OrHaveNoDataRowOrNoNom)
{
    struct Case {
        const char* why;
        QByteArray bytes;
        AppError::Case error;
    };
    // An empty file also lacks Nom, yet it reports csvHasNoRows: parse fails before columnIndexes
    // is reached. A line of spaces is not skipped in search of a header; it becomes the header,
    // and the Nom below it is mere data.
    const Case cases[] = {
        { "Latin-1 accent", "Nom\nT\xE9l\xE9viseur\n", AppError::Case::csvNotUTF8 },
        { "overlong encoding", "Nom\n\xC0\xAF\n", AppError::Case::csvNotUTF8 },
        { "encoded surrogate", "Nom\n\xED\xA0\x80\n", AppError::Case::csvNotUTF8 },
        { "cut sequence at the end", "Nom\nT\xC3", AppError::Case::csvNotUTF8 },
        { "empty file", "", AppError::Case::csvHasNoRows },
        { "byte-order mark only", "\xEF\xBB\xBF", AppError::Case::csvHasNoRows },
        { "blank lines only", "\n\r\n\n", AppError::Case::csvHasNoRows },
        { "header only", "Nom;Marque\n", AppError::Case::csvHasNoRows },
        { "header and blank rows", "Nom;Marque\n;\n \t;  \n", AppError::Case::csvHasNoRows },
        { "no Nom column", "Titre;Marque\nFour;Bosch\n", AppError::Case::csvMissingColumn },
        { "ASCII apostrophe is another header", "Date d'achat\n2024-03-14\n", AppError::Case::csvMissingColumn },
        { "comma file with empty first line", "\nNom,Marque\nFour,Bosch\n", AppError::Case::csvMissingColumn },
        { "line of spaces before the header", "   \nNom\nFour\n", AppError::Case::csvMissingColumn },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(errorOf(c.bytes), c.error);
    }
}

TEST(CSVParser, MissingColumnErrorNamesNomInFrench)
{
    try {
        columnIndexes({ QStringLiteral("Titre") });
        // Reached only if nothing was thrown; without it the test would pass with no check made.
        FAIL();
    } catch (const AppError& error) {
        EXPECT_EQ(error, AppError::csvMissingColumn(QStringLiteral("Nom")));
        EXPECT_EQ(error.errorDescription(), QStringLiteral("La colonne obligatoire « Nom » est absente de l’en-tête."));
    }
}

TEST(CSVParser, RecognisesHeadersWhateverTheCaseAndAccents)
{
    const ColumnIndexes indexes = columnIndexes(
        { QStringLiteral("NOM"), QStringLiteral("categorie"), QStringLiteral(" Etat "), QStringLiteral("date d’achat"),
            QStringLiteral("Prix"), QStringLiteral("prix"), QStringLiteral("Inconnue") });
    // The -1 default matters: a missing key would otherwise read as 0, which is the right answer
    // for Nom.
    EXPECT_EQ(indexes.value(QStringLiteral("Nom"), -1), 0);
    EXPECT_EQ(indexes.value(QStringLiteral("Catégorie"), -1), 1);
    EXPECT_EQ(indexes.value(QStringLiteral("État"), -1), 2);
    EXPECT_EQ(indexes.value(QStringLiteral("Date d’achat"), -1), 3);
    EXPECT_EQ(indexes.value(QStringLiteral("Prix"), -1), 5); // the later of two equal headers
    // Seven headers leave five entries: the two spellings of Prix share one, and Inconnue matches
    // no column.
    EXPECT_EQ(indexes.size(), 5);
}

TEST(CSVParser, ReadsDecimalsWrittenWithACommaOrAPoint)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Spaces, apostrophes, the euro sign and letters are dropped and a comma counts as a point, so
    // "1e3" is 13 and not 1000. Two separators, as in "1.234,56", or a minus after a digit make
    // the text invalid. "²" is not dropped, or "12²" would read as 12.
    const Case cases[] = {
        { "899,00", 899.0 },
        { "899.0", 899.0 },
        { "1 234,50 €", 1234.5 },
        { "1\u202F234,50\u00A0€", 1234.5 },
        { "-12", -12.0 },
        { ".5", 0.5 },
        { "5.", 5.0 },
        { "1'234.5", 1234.5 },
        { "+3", 3.0 },
        { "1e3", 13.0 },
        { "0.00001", 0.00001 },
        { "10000000000000000.0", 1e16 },
        { "1.234,56", std::nullopt },
        { "12-3", std::nullopt },
        { "-", std::nullopt },
        { ".", std::nullopt },
        { "", std::nullopt },
        { "gratuit", std::nullopt },
        { "١٢٣", std::nullopt }, // Arabic-Indic digits are numbers, but not C notation
        { "½", std::nullopt },
        { "12²", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decimal(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(CSVParser, DecimalThatOverflowsReadsAsAbsent)
{
    // The largest double is about 1.8e308, so 400 nines would become infinity; with either sign
    // the result must be empty instead.
    EXPECT_EQ(decimal(QString(400, QLatin1Char('9'))), std::nullopt);
    EXPECT_EQ(decimal(QStringLiteral("-") + QString(400, QLatin1Char('9'))), std::nullopt);
    // 300 digits still fit in a double.
    const std::optional<double> big = decimal(QStringLiteral("1") + QString(300, QLatin1Char('0')));
    // Dereferencing an empty optional is undefined, so the test has to stop here if there is no
    // value.
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(*big, 1e300);
}
