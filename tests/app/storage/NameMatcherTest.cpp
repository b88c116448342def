// Name matching for the search: case folded by the full Unicode mapping in every locale, ASCII names decided
// byte by byte, and names that are not UTF-8 still found by the rest of their bytes.
#include <QLocale>
#include <QtTest>

#include <string>

#include "storage/NameMatcher.h"
#include "storage/SearchModel.h"

using namespace quarrow;

// Feeds queries and names through the same path a search takes: SearchModel::needle folds the
// typed query, a NameMatcher is built from the result, and matches() is asked about the raw bytes
// of a name. Two tables drive the matching and the character counts, Qt Test running each _data
// slot before the slot of the same name. The two remaining tests check lower-casing on its own,
// under a changed default locale and on bytes that are not UTF-8.
class NameMatcherTest : public QObject {
    Q_OBJECT

  private slots:
    void matching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("found");
        // The query is decoded to a QString, but the name stays a QByteArray, so malformed bytes
        // reach the matcher unchanged.
        const auto row = [](const char* tag, const char* query, QByteArray name, bool found) {
            QTest::newRow(tag) << QString::fromUtf8(query) << name << found;
        };
        row("inside a name", "Ab", "lab.txt", true);
        row("capitals in the name", "Ab", "ABBA", true);
        row("a folder's name", "Ab", "Abacus", true);
        row("absent", "Ab", "a.b", false);
        row("needle longer than the name", "abc", "ab", false);
        row("capitals at the end", "txt", "NOTES.TXT", true);
        row("punctuation is not folded", "a_", "A-", false);
        row("two spaces", "  ", "my  file", true);
        row("one space only", "  ", "my file", false);
        row("non-ASCII needle, ASCII name", "é", "cafe", false);
        row("accented capital", "é", "CAFÉ.txt", true);
        row("decomposed in the name", "café", "Cafe\xCC\x81.txt", true);
        row("decomposed in the needle", "cafe\xCC\x81", "CAFÉ", true);
        // The e and the combining accent after it count as one character, é, so a plain e does not
        // match half of it.
        row("base letter of a decomposed name", "cafe", "Cafe\xCC\x81", false);
        // U+0130 lower-cases to two code points, i and U+0307, so the name folds to exactly the
        // needle's "i̇s" followed by "tanbul".
        row("full mapping: dotted capital I", "i\xCC\x87s", "\xC4\xB0stanbul", true);
        row("final sigma folds like any sigma", "σ", "ΟΔΟΣ", true);
        // U+212A lower-cases to an ASCII k, so an ASCII needle can match a name that holds no
        // ASCII k. Names with other bytes therefore cannot be ruled out by comparing ASCII letters
        // alone.
        row("Kelvin sign in a name", "5k", "5\xE2\x84\xAA", true);
        row("Kelvin sign and a letter", "ok", "O\xE2\x84\xAA", true);
        row("dotted capital I found by an ASCII needle", "i\xCC\x87", "\xC4\xB0", true);
        row("Greek question mark composes to a semicolon", "a;", "A\xCD\xBE", true);
        row("two Greek question marks", ";;", "\xCD\xBE\xCD\xBE", true);
        row("Greek varia composes to a grave accent", "``", "\xE1\xBF\xAF\xE1\xBF\xAF", true);
        row("ASCII needle, letters absent from a name that is not ASCII", "qz", "R\xC3\xA9sum\xC3\xA9 Q", false);
        row("ASCII needle in a name that is not ASCII", "qz", "R\xC3\xA9sum\xC3\xA9 QZ", true);
        row("rest of a name that is not UTF-8", "report", "\xFF\xFE Report.pdf", true);
        // The literal is split because b is a hex digit: written together, \xFFb would be read as
        // a single escape.
        row("not UTF-8 between the letters", "ab",
            "a\xFF"
            "b",
            false);
        row("accent after a stray byte", "é", "\xC3\xC3\xA9", true);
        // 0xC3 announces a two-byte sequence, but the parenthesis is no continuation byte, so it
        // must be kept as a character of its own and not swallowed.
        row("lone lead byte before a letter", "(", "\xC3(", true);
    }
    void matching()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, name);
        QFETCH(bool, found);
        NameMatcher matcher(SearchModel::needle(query));
        QCOMPARE(matcher.matches(std::string_view(name.constData(), std::size_t(name.size()))), found);
    }

    // A Turkish locale lower-cases I to a dotless ı; the search must not.
    void lowerCasingIgnoresTheLocale()
    {
        // Copies the default locale before it is replaced; the setting is process-wide and would
        // otherwise carry over into later tests.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QCOMPARE(SearchModel::needle(QStringLiteral("IMG")), QStringLiteral("img"));
        NameMatcher matcher(SearchModel::needle(QStringLiteral("IM")));
        QVERIFY(matcher.matches("IMG_0001.HEIC"));
        QLocale::setDefault(saved);
    }

    void bytesThatAreNotUtf8StayAsTheyAre()
    {
        QCOMPARE(NameMatcher::lowercased("AB\xFF\xC3(\xC3\x89"), std::string("ab\xFF\xC3(\xC3\xA9"));
        QCOMPARE(NameMatcher::lowercased("\xED\xA0\x80X"), std::string("\xED\xA0\x80x")); // an encoded surrogate
    }

    void charactersAreUserPerceived_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("two letters") << QStringLiteral("ab") << 2;
        QTest::newRow("decomposed é") << QString::fromUtf8("e\xCC\x81") << 1;
        QTest::newRow("decomposed é and a letter") << QString::fromUtf8("e\xCC\x81x") << 2;
        QTest::newRow("flag") << QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7") << 1;
        QTest::newRow("two spaces") << QStringLiteral("  ") << 2;
        // The needle here is two code points, i and U+0307, yet counts as one character, so
        // folding does not make a one-character query look longer.
        QTest::newRow("lower-cased dotted I") << SearchModel::needle(QString::fromUtf8("\xC4\xB0")) << 1;
    }
    void charactersAreUserPerceived()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(SearchModel::characterCount(text), count);
    }
};

QTEST_GUILESS_MAIN(NameMatcherTest)
#include "NameMatcherTest.moc"
