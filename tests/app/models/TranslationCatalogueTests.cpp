// The built-in catalogues: every counted text has its English forms, so that English never shows
// "item(s)"; the German catalogue loads for a German locale, and a language without a catalogue
// falls back to English.
#include "translations/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

// One message of a .ts catalogue: the name of its context, its source text, and whether it is
// marked numerus, which means it has counted forms.
struct Message {
    QString context;
    QString source;
    bool counted = false;
};

// Walks the XML in document order. A context element clears the current context, its name element
// sets it, each message element starts a new entry under that context, and a source element fills
// the text of the newest entry. All other elements are skipped.
std::vector<Message> messagesOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Message> messages;
    QXmlStreamReader reader(&file);
    QString context;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (reader.name() == QStringLiteral("context")) {
            context.clear();
        } else if (reader.name() == QStringLiteral("name")) {
            context = reader.readElementText();
        } else if (reader.name() == QStringLiteral("message")) {
            // counted is true only when the numerus attribute is exactly "yes".
            messages.push_back(
                {context,
                 {},
                 reader.attributes().value(QStringLiteral("numerus")) == QLatin1String("yes")});
        } else if (reader.name() == QStringLiteral("source") && !messages.empty()) {
            messages.back().source = reader.readElementText();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return messages;
}

TEST(TranslationCatalogue, EveryCountedTextHasItsEnglishForms) {
    QTranslator english;
    ASSERT_TRUE(translations::load(english, QLocale(QLocale::English)));
    const std::vector<Message> messages =
        messagesOf(QStringLiteral(BRIMVALE_TRANSLATIONS_DIR "/brimvale_en.ts"));
    std::size_t counted = 0;
    for (const Message& message : messages) {
        if (!message.counted) {
            continue;
        }
        ++counted;
        const QByteArray context = message.context.toUtf8();
        const QByteArray source = message.source.toUtf8();
        // n = 1 and n = 2 ask for the singular and plural forms. A form that is empty or still
        // contains "(s)" fails, naming the context and source.
        for (const int n : {1, 2}) {
            const QString form = english.translate(context, source, nullptr, n);
            EXPECT_FALSE(form.isEmpty() || form.contains(QStringLiteral("(s)")))
                << message.context.toStdString() << ": " << message.source.toStdString()
                << " has no English form for " << n
                << " (scripts/english-plural-forms.py fills them in)";
        }
    }
    // Keeps the test from passing when no numerus message was read at all, for example from an
    // unreadable file.
    EXPECT_GT(counted, 0u);
}

TEST(TranslationCatalogue, TheUsersLanguageLoadsWhereThereIsACatalogue) {
    QTranslator german;
    EXPECT_TRUE(translations::load(german, QLocale(QLocale::German, QLocale::Germany)));
    // Checks that the loaded catalogue is German, not only that load reported success.
    EXPECT_EQ(QLocale(german.language()).language(), QLocale::German);
    QTranslator finnish;
    EXPECT_FALSE(translations::load(finnish, QLocale(QLocale::Finnish, QLocale::Finland)));
}

} // namespace
} // namespace brimvale
