// Tests of the logging helpers: categories by name and the privacy of logged arguments.
#include "logging/Logging.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace
{

// Restores VESTALOOM_LOG_PRIVATE as it was when the test started.
class PrivateLoggingEnvironment
{
public:
    // Whether the variable was set is kept apart from its value, since qgetenv returns an empty
    // array both for an unset variable and for an empty one.
    PrivateLoggingEnvironment()
        : m_wasSet(qEnvironmentVariableIsSet(kName))
        , m_value(qgetenv(kName))
    {
    }
    // Restoring in the destructor also covers a test that ends early. A variable that was unset is
    // removed again instead of being left behind as an empty one.
    ~PrivateLoggingEnvironment()
    {
        if (m_wasSet)
            qputenv(kName, m_value);
        else
            qunsetenv(kName);
    }
    void set(const char* value) { qputenv(kName, value); }
    void unset() { qunsetenv(kName); }

private:
    static constexpr const char* kName = "VESTALOOM_LOG_PRIVATE";
    bool m_wasSet;
    QByteArray m_value;
};

struct CapturedMessage {
    QByteArray category;
    QString text;
};

// A Qt message handler is a plain function with no state of its own, so the captured message has
// to live in a global. Each new message replaces it.
CapturedMessage g_lastMessage;

void captureMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // The category name is copied into a QByteArray, so the captured message doesn't depend on the
    // pointer in the context.
    g_lastMessage = { QByteArray(context.category), text };
}

TEST(Logging, OneCategoryPerName)
{
    const QLoggingCategory& persistence = logCategory("Persistence");
    // Addresses are compared, not names: repeated calls must return the same object, and
    // Log::persistence() must lead to that object too.
    EXPECT_EQ(&persistence, &logCategory("Persistence"));
    EXPECT_EQ(&persistence, &Log::persistence());
    EXPECT_NE(&persistence, &logCategory("backup"));
    EXPECT_STREQ(persistence.categoryName(), "Persistence");

    // A name built at run time is copied: the category outlives the caller's buffer.
    QByteArray name("Temporary");
    const QLoggingCategory& temporary = logCategory(name.constData());
    // Overwrites the buffer the name was read from. A category that had kept the pointer would now
    // show nine x's.
    name.fill('x');
    EXPECT_STREQ(temporary.categoryName(), "Temporary");
}

TEST(Logging, MessagesCarryTheirCategoryName)
{
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    qCWarning(Log::persistence, "copy failed: %s", qUtf8Printable(Log::pub(QStringLiteral("disque plein"))));
    // Copied at once, because the next message overwrites the global.
    const CapturedMessage fromFunction = g_lastMessage;
    qCWarning(logCategory("ReferenceDataMigration")) << "merged" << 3;
    const CapturedMessage fromName = g_lastMessage;
    // The previous handler is put back before the checks, so messages logged later don't end up in
    // the capture.
    qInstallMessageHandler(previous);

    EXPECT_EQ(fromFunction.category, QByteArray("Persistence"));
    EXPECT_EQ(fromFunction.text, QStringLiteral("copy failed: disque plein"));
    EXPECT_EQ(fromName.category, QByteArray("ReferenceDataMigration"));
}

TEST(Logging, PrivateArgumentsAreHiddenUnlessAskedFor)
{
    PrivateLoggingEnvironment environment;
    const QString secret = QStringLiteral("/home/claire/Factures/lave-linge.pdf");

    environment.unset();
    EXPECT_EQ(Log::priv(secret), QStringLiteral("<private>"));
    EXPECT_EQ(Log::priv(42), QStringLiteral("<private>"));

    // Being set is not enough to reveal private arguments: "0" hides them just as an unset
    // variable does.
    environment.set("0");
    EXPECT_EQ(Log::priv(secret), QStringLiteral("<private>"));

    // The change has to take effect within the same process, so the setting can't be read once and
    // remembered from the earlier calls.
    environment.set("1");
    EXPECT_EQ(Log::priv(secret), secret);
    EXPECT_EQ(Log::priv(42), QStringLiteral("42"));
}

TEST(Logging, PublicArgumentsAreWrittenOut)
{
    PrivateLoggingEnvironment environment;
    // With the variable unset, private arguments would be hidden, which shows that public ones
    // don't depend on it.
    environment.unset();
    const QUuid id(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    EXPECT_EQ(Log::pub(QStringLiteral("texte")), QStringLiteral("texte"));
    EXPECT_EQ(Log::pub("octets"), QStringLiteral("octets"));
    EXPECT_EQ(Log::pub(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(Log::pub(true), QStringLiteral("true"));
    // A QUuid is expected in the form QDebug gives it, with the type name around the braces, and
    // not as its bare toString text.
    EXPECT_EQ(Log::pub(id), QStringLiteral("QUuid({6ba7b810-9dad-11d1-80b4-00c04fd430c8})"));
}

} // namespace
