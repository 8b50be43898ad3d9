#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace brimvale {

// An item a removal left where it was: its path as shown ("~/Music/a.mp3") and why, in words.
struct SkippedItem {
    QString path;
    QString reason;

    bool operator==(const SkippedItem&) const = default;
};

// The message shown at the bottom of the main window after a removal. Every toast made gets a new
// id, and two toasts are equal exactly when their ids are: the same text shown twice is a new
// toast.
struct Toast {
    QUuid id;
    QString message;
    // The history record that Put Back restores; none when nothing can be put back.
    std::optional<QString> recordID;
    bool isError = false;
    // Whether it stays until replaced or closed instead of going after its time: news of work
    // still under way.
    bool stays = false;
    // The items the removal left where they were, in its order; when there are any, the message
    // ends with `skippedLabel` ("2 skipped"), which opens their list.
    std::vector<SkippedItem> skipped{};
    QString skippedLabel{};

    // A toast with a fresh id.
    static Toast make(QString message, std::optional<QString> recordID = std::nullopt,
                      bool isError = false) {
        return Toast{QUuid::createUuid(), std::move(message), std::move(recordID), isError};
    }
    // A toast with a fresh id that stays, without Put Back.
    static Toast lasting(QString message) {
        Toast toast = make(std::move(message));
        toast.stays = true;
        return toast;
    }

    // Whether the toast offers Put Back: it names a record and is no error.
    bool offersPutBack() const { return recordID.has_value() && !isError; }

    bool operator==(const Toast& other) const { return id == other.id; }
};

} // namespace brimvale
