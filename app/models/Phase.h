#pragma once

#include "core/ScanProgress.h"

#include <QString>

#include <optional>
#include <variant>

namespace brimvale {

// The state of one scan of one module (and of the Smart Scan run). A plain value without equality.
struct Phase {
    struct Idle {};
    // The latest progress report; absent until the first one.
    struct Scanning {
        std::optional<ferrow::ScanProgress> progress;
    };
    struct Done {};
    // The scan could not run; the text is shown to the user.
    struct Failed {
        QString message;
    };

    std::variant<Idle, Scanning, Done, Failed> state;

    static Phase idle() { return {Idle{}}; }
    static Phase scanning(std::optional<ferrow::ScanProgress> progress = std::nullopt) {
        return {Scanning{std::move(progress)}};
    }
    static Phase done() { return {Done{}}; }
    static Phase failed(QString message) { return {Failed{std::move(message)}}; }

    bool isIdle() const { return std::holds_alternative<Idle>(state); }
    bool isScanning() const { return std::holds_alternative<Scanning>(state); }
    bool isDone() const { return std::holds_alternative<Done>(state); }
    bool isFailed() const { return std::holds_alternative<Failed>(state); }

    // The latest progress while scanning; none otherwise or before the first report.
    std::optional<ferrow::ScanProgress> progress() const {
        if (const auto* scanning = std::get_if<Scanning>(&state)) {
            return scanning->progress;
        }
        return std::nullopt;
    }
    // The failure text; empty unless failed.
    QString failureMessage() const {
        if (const auto* failed = std::get_if<Failed>(&state)) {
            return failed->message;
        }
        return {};
    }
};

} // namespace brimvale
