/*
 * Checks the phone's command line parser by its results: the defaults, one command line that sets
 * many options together, and a table of bad values with the word that each error must contain. The
 * tests go through parse(), which puts a program name in front as in a process's own argument
 * list.
 */
#include "companion/phone_options.h"

#include <gtest/gtest.h>

using namespace quorvel::companion;

namespace {

ParsedCommandLine parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("quorvel-phone"));
    return parsePhoneCommandLine(arguments);
}

} // namespace

TEST(PhoneOptions, DefaultsAreTheConsolePortOnThisComputer)
{
    const ParsedCommandLine parsed = parse({});
    // Stops the test here on an error, before the options are looked at.
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    const PhoneOptions& o = parsed.options;
    EXPECT_EQ(o.address, QHostAddress(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(o.port, 19730);
    EXPECT_EQ(o.spacingMs, 300);
    EXPECT_EQ(o.recordsPerMessage, 1);
    EXPECT_TRUE(o.autoResume);
    // No value is a state of its own, different from the 0 that the next test sets.
    EXPECT_FALSE(o.statsAfterCalls.has_value());
    EXPECT_FALSE(o.reconnect);
}

// The values differ from the defaults checked above, so an option that the parser ignores shows up
// here.
TEST(PhoneOptions, ReadsEveryOption)
{
    const ParsedCommandLine parsed =
        parse({QStringLiteral("192.168.1.23"), QStringLiteral("--port=4000"), QStringLiteral("--bind=127.0.0.5"),
               QStringLiteral("--ring=0.5"), QStringLiteral("--call=10-90"), QStringLiteral("--unanswered=0.25"),
               QStringLiteral("--answer-pattern=ynyy"), QStringLiteral("--seed=9"), QStringLiteral("--speed=1000"),
               QStringLiteral("--resume-delay=2"), QStringLiteral("--no-resume"), QStringLiteral("--spacing=50"),
               QStringLiteral("--records-per-message=3"), QStringLiteral("--stats-after=0"),
               QStringLiteral("--log=calls.txt"), QStringLiteral("--reconnect")});
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    const PhoneOptions& o = parsed.options;
    EXPECT_EQ(o.address, QHostAddress(QStringLiteral("192.168.1.23")));
    EXPECT_EQ(o.port, 4000);
    EXPECT_EQ(o.bindAddress, QHostAddress(QStringLiteral("127.0.0.5")));
    EXPECT_DOUBLE_EQ(o.ringSeconds, 0.5);
    EXPECT_EQ(o.callMinSeconds, 10);
    EXPECT_EQ(o.callMaxSeconds, 90);
    EXPECT_DOUBLE_EQ(o.unansweredShare, 0.25);
    // Given in lower case, expected back in upper case.
    EXPECT_EQ(o.answerPattern, QStringLiteral("YNYY"));
    EXPECT_EQ(o.seed, 9u);
    EXPECT_DOUBLE_EQ(o.speed, 1000.0);
    EXPECT_DOUBLE_EQ(o.resumeDelaySeconds, 2.0);
    EXPECT_FALSE(o.autoResume);
    EXPECT_EQ(o.spacingMs, 50);
    EXPECT_EQ(o.recordsPerMessage, 3);
    EXPECT_EQ(o.statsAfterCalls, 0);
    EXPECT_EQ(o.logFile, QStringLiteral("calls.txt"));
    EXPECT_TRUE(o.reconnect);
    // A lone number in place of a range must reach the upper bound too.
    EXPECT_EQ(parse({QStringLiteral("--call=45")}).options.callMaxSeconds, 45);
}

TEST(PhoneOptions, BadValuesAreNamedInTheError)
{
    // Each pair is one argument and a word its error must contain. Among them are numbers just
    // outside a range, a reversed range (90-10), a share above 1 and IPv6 addresses; the last two
    // entries stand in the place of the console's address, so they are held to "IPv4" instead of
    // an option name.
    const char* const cases[][2] = {
        {"--port=0", "port"},
        {"--port=70000", "port"},
        {"--ring=-1", "ring"},
        {"--ring=soon", "ring"},
        {"--call=90-10", "call"},
        {"--call=1-2-3", "call"},
        {"--call=", "call"},
        {"--unanswered=1.5", "unanswered"},
        {"--answer-pattern=YXN", "answer-pattern"},
        {"--seed=-4", "seed"},
        {"--speed=0", "speed"},
        {"--spacing=-5", "spacing"},
        {"--records-per-message=0", "records-per-message"},
        {"--stats-after=x", "stats-after"},
        {"--bind=::1", "bind"},
        {"--bind=phone", "bind"},
        {"--what", "what"},
        {"localhost", "IPv4"},
        {"::1", "IPv4"},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = parse({QString::fromUtf8(c[0])});
        // Looks only for the word, which leaves the rest of the message free to change.
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c[1]))) << c[0] << ": " << parsed.error.toStdString();
    }
}
