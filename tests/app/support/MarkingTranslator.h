#pragma once

#include "translations/Translations.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace brimvale::testsupport {

// A translator that answers every text with the text itself in ‹ › marks, placeholders kept,
// installed for its lifetime. A counted text is marked in the form the English catalogue gives it
// ("‹%n items›" for two), as the interface shows it. A composed text then shows which of its parts
// went through translation, and that a sentence went as one piece: "‹Freed ‹1 item››", never "Freed
// ‹1 item›".
class MarkingTranslator final : public QTranslator {
public:
    MarkingTranslator() {
        if (!translations::load(english_, QLocale(QLocale::English))) {
            qFatal("The English catalogue is not built into this program");
        }
        QCoreApplication::installTranslator(this);
    }
    ~MarkingTranslator() override { QCoreApplication::removeTranslator(this); }
    MarkingTranslator(const MarkingTranslator&) = delete;
    MarkingTranslator& operator=(const MarkingTranslator&) = delete;

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override {
        QString text = english_.translate(context, sourceText, disambiguation, n);
        if (text.isEmpty()) {
            text = QString::fromUtf8(sourceText);
        }
        return QStringLiteral("\u2039") + text + QStringLiteral("\u203A");
    }
    bool isEmpty() const override { return false; }

private:
    QTranslator english_;
};

} // namespace brimvale::testsupport
