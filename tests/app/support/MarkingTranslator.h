#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace brimvale::testsupport {

// A translator that answers every text with the text itself in ‹ › marks, placeholders kept,
// installed for its lifetime. A composed text then shows which of its parts went through
// translation, and that a sentence went as one piece: "‹Freed ‹1 item››", never "Freed ‹1 item›".
class MarkingTranslator final : public QTranslator {
public:
    MarkingTranslator() { QCoreApplication::installTranslator(this); }
    ~MarkingTranslator() override { QCoreApplication::removeTranslator(this); }
    MarkingTranslator(const MarkingTranslator&) = delete;
    MarkingTranslator& operator=(const MarkingTranslator&) = delete;

    QString translate(const char*, const char* sourceText, const char* = nullptr,
                      int = -1) const override {
        return QStringLiteral("\u2039") + QString::fromUtf8(sourceText) + QStringLiteral("\u203A");
    }
    bool isEmpty() const override { return false; }
};

} // namespace brimvale::testsupport
