/*
 * Checks MailUrl, which validates a single mail address and builds a mailto QUrl from it plus an
 * optional subject and body. build returns no value whenever isValidAddress refuses the address,
 * so both are run over the same cases. Accepted addresses are trimmed, and the subject and body
 * are percent-encoded so that a mail program decodes them back to the exact text.
 */
#include "MailUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(MailUrl, WhichAddressesAreAccepted)
{
    // Each refused case holds something that could add a recipient, a header or a second address
    // to the link: a ? or &, a comma or semicolon, angle brackets, a line break, a blank or tab
    // inside, or a scheme of its own.
    const std::pair<const char*, bool> cases[] = {
        {"ana@taller.mx", true},
        {"  ana@taller.mx ", true}, // blanks around are trimmed
        {"ana.lopez+crib@sub.taller.com.mx", true},
        {"josé.núñez@taller.mx", true},
        {"root@localhost", true},
        {"", false},
        {"ana", false},
        {"@taller.mx", false},
        {"ana@", false},
        {"ana@@taller.mx", false},
        {"ana@taller@mx", false},
        {"ana lopez@taller.mx", false},
        {"ana@taller.mx?cc=jefe@taller.mx", false}, // would add a recipient
        {"ana@taller.mx&bcc=x@y.z", false},
        {"mailto:ana@taller.mx", false},
        {"ana@taller.mx,beto@taller.mx", false},
        {"ana@taller.mx;beto@taller.mx", false},
        {"Ana <ana@taller.mx>", false},
        {"ana@taller.mx\r\nBcc: x@y.z", false},
        {"ana\t@taller.mx", false},
    };
    for (const auto& [address, valid] : cases) {
        EXPECT_EQ(MailUrl::isValidAddress(QString::fromUtf8(address)), valid) << "address: " << address;
        EXPECT_EQ(MailUrl::build(QString::fromUtf8(address), QStringLiteral("x")).has_value(), valid)
            << address;
    }
    // A NUL inside the address is refused too; it is tested apart because a char* literal would
    // end at it.
    EXPECT_FALSE(MailUrl::isValidAddress(QStringLiteral("ana\u0000@taller.mx")));
}

TEST(MailUrl, SubjectAndBodyArePercentEncoded)
{
    struct Case
    {
        const char* address;
        const char* subject;
        const char* body;
        const char* expected;
    };
    // An empty subject and body add no query part. A line break in the body becomes %0D%0A. The
    // characters &, ?, =, #, % and + are escaped, UTF-8 text is escaped byte by byte, and a % or #
    // inside an accepted address is escaped as well.
    const Case cases[] = {
        {"ana@taller.mx", "", "", "mailto:ana@taller.mx"},
        {"ana@taller.mx", "Herramienta pendiente", "",
         "mailto:ana@taller.mx?subject=Herramienta%20pendiente"},
        {"ana@taller.mx", "Año y señal", "", "mailto:ana@taller.mx?subject=A%C3%B1o%20y%20se%C3%B1al"},
        {"ana@taller.mx", "a&b?c=d#e", "", "mailto:ana@taller.mx?subject=a%26b%3Fc%3Dd%23e"},
        {"ana@taller.mx", "", "línea 1\nlínea 2",
         "mailto:ana@taller.mx?body=l%C3%ADnea%201%0D%0Al%C3%ADnea%202"},
        {"ana@taller.mx", "50% + IVA", "x", "mailto:ana@taller.mx?subject=50%25%20%2B%20IVA&body=x"},
        {" ana%x#y@taller.mx ", "", "", "mailto:ana%25x%23y@taller.mx"},
    };
    for (const Case& c : cases) {
        const auto url = MailUrl::build(QString::fromUtf8(c.address), QString::fromUtf8(c.subject),
                                        QString::fromUtf8(c.body));
        ASSERT_TRUE(url.has_value()) << c.address;
        EXPECT_TRUE(url->isValid());
        // The encoded bytes are compared, so the exact escaping is fixed and not only what it
        // decodes to.
        EXPECT_EQ(url->toEncoded().toStdString(), std::string(c.expected)) << "subject: " << c.subject;
    }
}

TEST(MailUrl, TheMailProgramReadsBackWhatWasWritten)
{
    const QString subject = QStringLiteral("Devolución: ¿cuándo? & ñ");
    const auto url = MailUrl::build(QStringLiteral("ana@taller.mx"), subject);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url->path(), QStringLiteral("ana@taller.mx"));
    const QString query = url->query(QUrl::FullyEncoded);
    ASSERT_TRUE(query.startsWith(QStringLiteral("subject=")));
    // The query is decoded after the 8 characters of "subject=" to check the round trip of
    // accents, ¿ and &.
    EXPECT_EQ(QUrl::fromPercentEncoding(query.mid(8).toUtf8()), subject);
}

} // namespace
